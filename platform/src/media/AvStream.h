// What the FFmpeg decoders share: opening one stream of a media file with its
// codec, and feeding that codec the stream's packets.
#pragma once
#include <cstdint> // before FFmpeg: C++ gets its constant macros from here

extern "C" {
#include <libavutil/avutil.h>
}

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;

namespace Platform {
namespace Media {

// Opens hostPath and the codec of its best stream of `type`. Whatever was
// opened is left in *format and *codec, also on failure (the caller's Close
// frees it); *format is null when the file could not be opened at all.
bool OpenAvStream(const char* hostPath, AVMediaType type, AVFormatContext** format, int* stream, AVCodecContext** codec);

// After the codec asked for more input: sends it the next packet of `stream`,
// or the end of the file once, which sets *draining. 1 when the codec may have
// output again, 2 the same after a damaged packet was dropped, 0 when there is
// no more, -1 on an error.
int FeedAvPacket(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream, bool* draining);

} // namespace Media
} // namespace Platform
