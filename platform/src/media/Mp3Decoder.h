// Decodes an mp3 file to signed 16-bit PCM with libmpg123.
#pragma once
#include <cstdint>

namespace Platform {
namespace Media {

struct Mp3Handle;

class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    // False when the file cannot be opened or holds no mp3 frame.
    bool Open(const char* hostPath);
    void Close();
    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    // Up to maxFrames interleaved frames of Channels() samples; 0 at the end of
    // the file, -1 on a decoding error.
    int Read(int16_t* out, int maxFrames);
    bool Rewind();

private:
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;
    Mp3Handle* m_handle; // null while closed
    int m_rate;
    int m_channels;
};

} // namespace Media
} // namespace Platform
