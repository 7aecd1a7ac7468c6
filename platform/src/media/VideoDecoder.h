// Decodes the video stream of a media file frame by frame on the game thread,
// and draws the frame due at a clip time into a 32-bit RGBA buffer, scaled to
// the buffer's size.
#pragma once
#include <cstdint>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Platform {
namespace Media {

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    // False when the file cannot be read, has no video stream it can decode, or
    // holds no frame at all.
    bool Open(const char* hostPath);
    void Close();
    bool IsOpen() const { return m_format != nullptr; }
    // Milliseconds from the clip's start to the end of its last frame.
    long long EndMs() const { return m_endMs; }
    // Start time of the next frame not yet drawn; -1 when every frame is.
    long long NextFrameMs() const { return m_hasPending ? m_pendingMs : -1; }
    // Passes every frame that starts at or before `ms` and draws the last of
    // them into `rgba` (when it is not null). 1 when a frame was drawn, 0 when
    // none was due, -1 on a decoding error.
    int DrawFrameAt(long long ms, uint8_t* rgba, int width, int height, int pitch);
    bool Rewind();
    // Pictures dropped as damaged since the file was opened.
    int DamagedPictures() const { return m_damaged; }

private:
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    // Decodes the next frame into m_pending: 1, 0 at the end, -1 on an error.
    int DecodeNext();
    long long FrameMs(const AVFrame* frame) const;
    bool ScanEnd();

    AVFormatContext* m_format;
    AVCodecContext* m_codec;
    AVFrame* m_pending;  // the next frame to show
    AVFrame* m_current;  // the frame being drawn
    AVPacket* m_packet;
    SwsContext* m_scaler;
    int m_stream;
    bool m_draining;
    bool m_hasPending;
    long long m_pendingMs;
    long long m_endMs;
    long long m_startPts;
    int m_damaged;
};

} // namespace Media
} // namespace Platform
