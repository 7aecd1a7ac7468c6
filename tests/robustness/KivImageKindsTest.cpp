// Image records of the cross-promotion library's packages, decoded and uploaded as
// textures on the headless GL context, against cut and damaged copies.
#include <filesystem>

#include "ByteWriter.h"
#include "GameDirs.h"
#include "GlTestContext.h"
#include "PngWriter.h"
#include "FuzzTargets.h"
#include "RobustKind.h"
#include "crosspromo/KivImage.h"
#include "osp/Io.h"

namespace kiv_image_kinds_test {

using namespace robust;

namespace {

// The context first: the fuzz build makes the environment without the test's check.
struct Env {
    bool gl = qvtest::SharedGlContext().ok();
    GameDirs dirs;
};

uint32_t Checks(int x, int y) { return (x ^ y) & 1 ? 0xFFFFFFFF : 0x40008000; }

// A picture record, then a record that points at it, then a third plain byte.
Fixture Records()
{
    Bytes png = datakit::BuildPng(datakit::MakePng(6, 5, datakit::PngImage::RGBA, Checks));
    datakit::ByteWriter w;
    w.u8(0);
    w.s32(int32_t(png.size()));
    w.bytes(png);
    size_t second = w.size();
    w.u8(2);
    w.s32(0);
    w.u8(0);
    return { w.data(), { { 0, 1 }, { 1, 4 }, { second, 1 }, { second + 1, 4 } } };
}

int LoadRecords(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/pack.KIV", bytes);
    Osp::Io::File f;
    if (Osp::Base::IsFailed(f.Construct("/Res/pack.KIV", "rb")))
        return -1;
    int loaded = 0;
    for (int i = 0; i < 3; i++)
        if (UIImage* img = loadImage(&f)) {
            EXPECT_NE(img->name, 0u);
            EXPECT_EQ(img->data, nullptr);
            img->release();
            loaded++;
        }
    return loaded == 2 ? 0 : -1;
}

const Kind<Env> kKinds[] = {
    { "KivImageRecords", Records, LoadRecords },
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct KivGlKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(KivGlKinds, DamagedFilesAreRefusedOrReadSafely)
{
    ASSERT_TRUE(qvtest::SharedGlContext().ok());
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(KivLoaders, KivGlKinds, ::testing::ValuesIn(kKinds), KindName<Env>);

}  // namespace kiv_image_kinds_test
