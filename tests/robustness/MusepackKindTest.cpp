// The streaming music path: a Musepack stream inside a pack file, as the streaming
// sound opens it, fed cuts and damaged copies of a short tone and decoded with a loop.
#include <algorithm>
#include <cstdio>

#include "FuzzTargets.h"
#include "GameDirs.h"
#include "MusepackWriter.h"
#include "RobustKind.h"
#include "Sound/Musepack/CMpcStream.h"

namespace musepack_kind_test {

using namespace robust;

namespace {

struct Env {
    GameDirs dirs;
};

// Bytes of the pack file before the stream.
const int kPrefix = 16;

Fixture Musepack()
{
    GameDirs dirs;
    EXPECT_TRUE(datakit::WriteMusepackTone(dirs.Host("/Res/tone.mpc"), 120, 440, 1, 32000))
        << "mpcenc (musepack-tools) is needed";
    // The stream's magic, then the stream header packet's key, size, CRC and version.
    return {dirs.Get("/Res/tone.mpc"), {{0, 4}, {4, 2}, {6, 1}, {7, 4}, {11, 1}}};
}

int DecodeMusepack(Env& env, const Bytes& stream)
{
    Bytes pack(kPrefix + stream.size(), 0xEE);
    std::copy(stream.begin(), stream.end(), pack.begin() + kPrefix);
    env.dirs.Put("/Res/music.bin", pack);
    FILE* file = fopen(env.dirs.Host("/Res/music.bin").c_str(), "rb");
    if (!file)
        return -1000;
    int rc = -1;
    {
        CMpcStream mpc(file);
        if (mpc.Load(kPrefix, int(stream.size()), -1, 16)) {
            rc = 0;
            EXPECT_TRUE(mpc.GetChannel() == 1 || mpc.GetChannel() == 2) << mpc.GetChannel();
            std::vector<short> pcm(4096 * 2);
            // Past the end of the tone and round again, then from the middle.
            for (int i = 0; i < 4 && mpc.Decode(pcm.data(), 4096, true) > 0; i++) {
            }
            mpc.GetLength();
            mpc.GoTo(mpc.GetPCMSize() / 2);
            mpc.Decode(pcm.data(), 4096, false);
        }
    }
    fclose(file);
    return rc;
}

// Decoding is the slow part: a bounded series of copies.
const Limits kStream = {40, 40, 40};

const Kind<Env> kKinds[] = {
    {"Musepack", Musepack, DecodeMusepack, kStream},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct MusepackKind : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(MusepackKind, DamagedStreamsAreRefusedOrDecodedSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Decoders, MusepackKind, ::testing::ValuesIn(kKinds), KindName<Env>);

}  // namespace musepack_kind_test
