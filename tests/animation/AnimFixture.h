// Objects-library entries written by the data kit into a temporary "/Res" and
// loaded back through the game's resource stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectWriter.h"

class CAniObj;
class LZMAFile;

namespace animtest {

// What a mission trims from the character model.
struct Trim {
    std::vector<uint16_t> animations;
    std::vector<int16_t> groups;
    std::vector<int16_t> meshRanges;
    bool special = false;
};

// Writes the bytes as "/Res/<name>" and opens a raw stream on them (null on failure).
LZMAFile* OpenWritten(const std::vector<uint8_t>& bytes, const char* name);

// Writes the entry as "/Res/<name>" and loads it with CAniObj::LoadObj.
CAniObj* LoadEntry(const std::vector<uint8_t>& entry, const char* name = "entry.bin",
                   std::vector<uint16_t> excluded = {});
CAniObj* LoadEntry(const std::vector<uint8_t>& entry, const char* name, Trim trim);

// A morph object of one mesh (a triangle) and one animation of `frames` frames
// whose root x is rootStart + rootStep * frame.
datakit::MorphObject SteppingObject(int frames, int rootStep, int rootStart = 0);

} // namespace animtest
