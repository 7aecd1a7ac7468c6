// Musepack (SV8) files for the streaming path, encoded by Debian's mpcenc
// (package musepack-tools) from a WAV file that the kit writes first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The bytes of a 16-bit PCM WAV file.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int channels, int sampleRate);

// Encodes interleaved 16-bit PCM (sampleRate 32000, 37800, 44100 or 48000) into
// a Musepack file; false when the encoder is missing or fails.
bool WriteMusepack(const std::string& path, const std::vector<int16_t>& pcm, int channels, int sampleRate);

// A sine tone as a Musepack file.
bool WriteMusepackTone(const std::string& path, int milliseconds, int frequencyHz, int channels = 2, int sampleRate = 44100);

} // namespace datakit
