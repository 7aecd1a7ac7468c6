// mp3 files for the game's media players, encoded with libmp3lame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A sine tone of the given length, frequency and peak amplitude, 16-bit samples.
std::vector<int16_t> SineTone(int milliseconds, int frequencyHz, int sampleRate, int channels = 1, int amplitude = 12000);

// Encodes interleaved 16-bit PCM (1 or 2 channels) as an mp3 stream carrying an
// encoder-delay tag, so that decoders give back exactly the samples encoded.
// Empty on failure.
std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, int channels, int sampleRate);

// A mono sine tone as an mp3 file; false when it cannot be written.
bool WriteMp3Tone(const std::string& path, int milliseconds, int frequencyHz, int sampleRate = 44100);

} // namespace datakit
