// Language string files ("/Res/UK.bar" ...): a ".bar" archive of 45 packs; each pack
// is s16 n, n u16 byte offsets into the text, then UTF-16 strings each ended by 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

constexpr int kStringPacks = 45;

std::vector<uint8_t> BuildStringPack(const std::vector<std::string>& strings);
// packs[p] holds the strings of pack p (UTF-8); missing packs are empty (n = 0).
std::vector<uint8_t> BuildLanguageFile(const std::vector<std::vector<std::string>>& packs);

} // namespace datakit
