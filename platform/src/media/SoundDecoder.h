// Decodes the sound of a clip: an ".mp3" file through libmpg123, the audio
// stream of any other file through FFmpeg.
#pragma once
#include "media/AvAudioDecoder.h"
#include "media/Mp3Decoder.h"

namespace Platform {
namespace Media {

// True for a file named "*.mp3" (any case): libmpg123 reads it, and it has no
// pictures to look for.
bool IsMp3Name(const char* path);

class SoundDecoder {
public:
    SoundDecoder();
    // False when the file gives no sound.
    bool Open(const char* hostPath);
    void Close();
    bool IsOpen() const { return m_mp3Open || m_av.IsOpen(); }
    int Rate() const;
    int Channels() const;
    // Up to maxFrames interleaved frames of Channels() samples; 0 at the end,
    // -1 on a decoding error.
    int Read(int16_t* out, int maxFrames);
    bool Rewind();

private:
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    Mp3Decoder m_mp3;
    bool m_mp3Open;
    AvAudioDecoder m_av;
};

} // namespace Media
} // namespace Platform
