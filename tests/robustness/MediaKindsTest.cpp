// The decoders behind the platform's media player: mp3 files and the logo mp4, fed
// cuts and damaged copies of a short file made by the data kit, decoded to the end.
#include "FuzzTargets.h"
#include "GameDirs.h"
#include "LogoVideoWriter.h"
#include "Mp3Writer.h"
#include "RobustKind.h"
#include "media/SoundDecoder.h"
#include "media/VideoDecoder.h"

using namespace robust;

namespace {

struct Env {
    GameDirs dirs;
};

Fixture Mp3()
{
    // The first frame header and the encoder-delay tag behind it.
    return {datakit::EncodeMp3(datakit::SineTone(150, 440, 22050), 1, 22050), {{0, 4}, {36, 4}, {40, 4}}};
}

Fixture Mp4()
{
    GameDirs dirs;
    datakit::LogoVideo video;
    video.width = 64;
    video.height = 48;
    video.frameColours = {0xFF0000, 0x00FF00, 0x0000FF};
    EXPECT_TRUE(datakit::WriteLogoVideo(dirs.Host("/Res/logo.mp4"), video));
    // The box sizes and types at the start of the file.
    return {dirs.Get("/Res/logo.mp4"), {{0, 4}, {4, 4}, {8, 4}, {24, 4}}};
}

// Decodes all the sound and every picture the file says it has, as the media
// player opens it.
int Decode(Env& env, const char* path, const Bytes& bytes)
{
    env.dirs.Put(path, bytes);
    const std::string host = env.dirs.Host(path);
    Platform::Media::SoundDecoder sound;
    Platform::Media::VideoDecoder video;
    const bool hasSound = sound.Open(host.c_str());
    const bool hasVideo = !Platform::Media::IsMp3Name(host.c_str()) && video.Open(host.c_str());
    if (!hasSound && !hasVideo)
        return -1;
    std::vector<int16_t> pcm(1024 * 2);
    for (int i = 0; i < 64 && sound.Read(pcm.data(), 1024) > 0; i++) {
    }
    if (hasVideo) {
        std::vector<uint8_t> rgba(64 * 48 * 4);
        long long end = video.EndMs();
        for (long long ms = 0; ms <= end && ms < 2000; ms += 50)
            video.DrawFrameAt(ms, rgba.data(), 64, 48, 64 * 4);
        video.Rewind();
    }
    sound.Rewind();
    sound.Read(pcm.data(), 1024);
    return 0;
}

int DecodeMp3(Env& env, const Bytes& bytes) { return Decode(env, "/Res/tone.mp3", bytes); }
int DecodeMp4(Env& env, const Bytes& bytes) { return Decode(env, "/Res/logo.mp4", bytes); }

// Decoding is the slow part: a bounded series of copies.
const Limits kMedia = {40, 24, 40};

const Kind<Env> kKinds[] = {
    {"Mp3", Mp3, DecodeMp3, kMedia},
    {"Mp4", Mp4, DecodeMp4, kMedia},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct MediaKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(MediaKinds, DamagedFilesAreRefusedOrDecodedSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Decoders, MediaKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
