// Sprites and fonts of the cross-promotion library (".bsprite" descriptions with a
// good PNG beside them) against cut and damaged copies: whatever loads is painted
// in every frame, frame module, module and animation, and fonts measure, draw and
// break texts, so that an index from the file that points nowhere shows up here.
#include <filesystem>

#include "GameDirs.h"
#include "GlTestContext.h"
#include "KivSpriteWriter.h"
#include "FuzzTargets.h"
#include "RobustKind.h"
#include "crosspromo/ASpriteFont.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/Memory.h"

namespace kiv_sprite_kinds_test {

using namespace robust;

namespace {

// The context first: the fuzz build makes the environment without the test's check.
struct Env {
    bool gl = qvtest::SharedGlContext().ok();
    GameDirs dirs;
    Graphics2D g2d;
};

datakit::KivSprite Sheet(int glyphs)
{
    datakit::KivSprite s;
    for (int i = 0; i < glyphs; i++) {
        s.modules.push_back({(i * 3) % 14, i % 6, 2 + i % 3, 2});
        s.fmodules.push_back({i, i % 4 - 1, i % 3, i == 3 ? 0x10 : (i & 3)});
    }
    s.frames = {{0, glyphs}, {2, 3}, {1, 1}};
    s.aframes = {{0, 2}, {1, 1, 3, 4, 1}, {2, 3}};
    s.anims = {{0, 2}, {1, 2}};
    s.image.width = 16;
    s.image.height = 8;
    s.image.pixels.assign(16 * 8 * 4, 200);
    return s;
}

// The section counts, then module rectangles, frame-module indexes and flags, frame
// ranges, animation frames and animation ranges.
Fixture SheetFixture(int glyphs)
{
    datakit::KivSprite s = Sheet(glyphs);
    Fixture f{datakit::BuildBSprite(s), {}};
    size_t at = 1;
    f.fields.push_back({at, 2});
    for (size_t i = 0; i < s.modules.size() && i < 4; i++)
        for (int k = 1; k < 5; k++)
            f.fields.push_back({at + 2 + 10 * i + 2 * k, 2});
    at += 2 + 10 * s.modules.size();
    f.fields.push_back({at, 2});
    for (size_t i = 0; i < s.fmodules.size() && i < 6; i++) {
        f.fields.push_back({at + 2 + 8 * i, 2});
        f.fields.push_back({at + 2 + 8 * i + 6, 2});
    }
    at += 2 + 8 * s.fmodules.size();
    f.fields.push_back({at, 2});
    for (size_t i = 0; i < s.frames.size(); i++) {
        f.fields.push_back({at + 2 + 12 * i, 2});
        f.fields.push_back({at + 4 + 12 * i, 2});
    }
    at += 2 + 12 * s.frames.size();
    f.fields.push_back({at, 2});
    for (size_t i = 0; i < s.aframes.size(); i++) {
        f.fields.push_back({at + 2 + 10 * i, 2});
        f.fields.push_back({at + 4 + 10 * i, 2});
    }
    at += 2 + 10 * s.aframes.size();
    f.fields.push_back({at, 2});
    for (size_t i = 0; i < s.anims.size(); i++) {
        f.fields.push_back({at + 2 + 4 * i, 2});
        f.fields.push_back({at + 4 + 4 * i, 2});
    }
    return f;
}

Fixture SpriteFixture() { return SheetFixture(8); }
// Enough glyphs for the Latin characters up to "z" and the "?".
Fixture FontFixture() { return SheetFixture(91); }

// Every painted quad stays within the renderer's batch.
void ExpectBatchSane(const Env& env)
{
    EXPECT_LE(env.g2d.m_nNumQuads, (uint32_t)GraphicsXD::MAX_QUEUED_QUADS);
}

// Loads the damaged description with a good picture beside it.
int Place(Env& env, const Bytes& bytes, ASpriteKiv& sprite)
{
    std::filesystem::create_directories(env.dirs.Host("/Res/kiv/s"));
    env.dirs.Put("/Res/kiv/s/sprite.bsprite", bytes);
    env.dirs.Put("/Res/kiv/s/image.mp3", datakit::BuildKivSpriteImage(Sheet(1)));
    sprite.setGraphics(&env.g2d);
    return sprite.loadSprite("s", "/Res/kiv", true);
}

int LoadSprite(Env& env, const Bytes& bytes)
{
    ASpriteKiv sprite;
    int result = Place(env, bytes, sprite);
    if (result != 0)
        return result;
    for (int frame = -1; frame <= sprite.nFrames; frame++) {
        sprite.PaintFrame(frame, 10, 10, 0, (unsigned)frame & 3, 1);
        for (int fm = -1; fm < 4; fm++)
            sprite.PaintFModule(frame, fm, 0, 0, 0, 1, 0, 0);
        env.g2d.m_nNumQuads = 0;
    }
    for (int module = -1; module <= sprite.nModules; module++)
        sprite.PaintModule(module, 0, 0, 0, 100, 100, 3);
    for (int anim = -1; anim <= sprite.nAnims; anim++) {
        for (int i = 0; i < 6; i++)
            sprite.PaintAnimation(anim, 0, 0, 0, 0);
        sprite.PaintAnimation(0, 0, 0, 0);
        for (int af = -1; af < 3; af++)
            sprite.PaintAnimationFrame(anim, af, 0, 0, 0, 2);
        sprite.SetCurrAnimation(anim, 1);
    }
    ExpectBatchSane(env);
    env.g2d.m_nNumQuads = 0;
    return 0;
}

int LoadFont(Env& env, const Bytes& bytes)
{
    ASpriteFont font;
    int result = Place(env, bytes, font);
    if (result != 0)
        return result;
    uint16_t text[] = {'A', ' ', 'z', '\n', '?', 0xE9, 0x2026, ' ', 'q', 'Q', 'Q', ' ', 'b', 0};
    fixed w, h;
    font.GetStringSize(text, &w, &h, fixed(1), fixed(1), false);
    font.DrawString(text, fixed(100), fixed(100), fixed(0), 0x11, 0, 0, 1, fixed(1), fixed(1));
    uint16_t* copy = NEW_KIV uint16_t[sizeof text / sizeof text[0]];
    std::copy(std::begin(text), std::end(text), copy);
    copy = font.AlignText(copy, CGRect(0, 0, 12, 100));
    font.TrunkText(copy, CGRect(0, 0, 9, 100));
    delete[] copy;
    ExpectBatchSane(env);
    env.g2d.m_nNumQuads = 0;
    return 0;
}

const Kind<Env> kKinds[] = {
    {"KivSprite", SpriteFixture, LoadSprite, {}, "/Res/kiv/s/sprite.bsprite"},
    {"KivFont", FontFixture, LoadFont, {}, "/Res/kiv/s/sprite.bsprite"},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct KivSpriteKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(KivSpriteKinds, DamagedFilesAreRefusedOrReadSafely)
{
    ASSERT_TRUE(qvtest::SharedGlContext().ok());
    Env env;
    ASSERT_TRUE(env.g2d.IsReady());
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(KivSpriteLoaders, KivSpriteKinds, ::testing::ValuesIn(kKinds), KindName<Env>);

}  // namespace kiv_sprite_kinds_test
