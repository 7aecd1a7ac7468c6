// What a media player decodes: an ".mp3" file through libmpg123, any other file
// through FFmpeg, which gives its audio stream, its video stream, or both.
//
// The audio side (Read, Rewind of the audio) runs on the mixing side; the video
// side only on the game thread. Both run with the engine lock held, except
// DrawVideoAt, which only the game thread calls and nothing else touches.
#pragma once
#include "media/AvAudioDecoder.h"
#include "media/Mp3Decoder.h"
#include "media/VideoDecoder.h"

namespace Platform {
namespace Media {

class ClipDecoder {
public:
    ClipDecoder();
    // False when the file gives neither sound nor pictures.
    bool Open(const char* hostPath);
    void Close();
    bool HasAudio() const { return m_mp3Open || m_av.IsOpen(); }
    bool HasVideo() const { return m_video.IsOpen(); }
    // A clip without sound reads as silence at the output's rate.
    int Rate() const;
    int Channels() const;
    int Read(int16_t* out, int maxFrames);
    // Back to the start: the audio, and the pictures when there are some.
    bool Rewind();
    bool RewindAudio();
    VideoDecoder& Video() { return m_video; }

private:
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;
    Mp3Decoder m_mp3;
    bool m_mp3Open;
    AvAudioDecoder m_av;
    VideoDecoder m_video;
};

} // namespace Media
} // namespace Platform
