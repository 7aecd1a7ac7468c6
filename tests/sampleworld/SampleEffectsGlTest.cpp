// The sample's explosion, smoke and sparkles as the guards' yard plays and draws
// them: the grenadier's bomb goes off in a blast of fire that grows and shrinks
// back over its animation, then ends and frees its slot, so that his next bomb
// follows; the hero's smoke bomb, set down with the weapon button, leaves a grey
// cloud that lets the view behind it show through and thins away in its time; a
// blow that lands flashes gold, a blow blocked flashes steel blue, where the
// blades meet, for the frames of the sparkle's animation.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3D/Lib3D.h"
#include "Lib3DGL/Lib3DGL.h"
#include "SampleEffects.h"
#include "SampleLevel.h"
#include "SampleWorld.h"
#include "osp/Base.h"

using qvtest::GlTestContext;
using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

enum { W = GlTestContext::WIDTH, H = GlTestContext::HEIGHT, FRAME_MS = 47, WAIT_FRAMES = 200 };
// The grenadier stands along the yard from the hero, within his throwing
// distance (7 m to 9 m): his bombs go off by the hero, in the camera's view.
enum { THROWN_AT_CM = 800 };
// The first fight: the stick toward the guard until he is within reach, then the
// sword button every TAP_EVERY frames.
enum { FIGHT_FRAMES = 900, TAP_EVERY = 30, REACH_CM = 180 };
// The play frames a clip frame takes (the game's step is 787/1024 of one).
const double PLAY_FRAMES_PER_CLIP_FRAME = 1024.0 / 787.0;

class SampleEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        const int mission = mkdata::SampleMissionTitled("The guards' yard");
        ASSERT_GE(mission, 0);
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(mission), 0);
        ASSERT_EQ(world->InitMission(), 0);
        level = world->level;
        game = world->game;
        hero = level->HeroActor();
        ASSERT_NE(hero, nullptr);
        lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete world; }

    LevelObject* Pooled(int index) const
    {
        return static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][index]);
    }

    // One play frame as the game runs it with `pressed` newly pressed: counted,
    // updated, drawn (which marks the NPCs near the hero live) and read back in
    // `seen`, a frame's time after the last.
    void Frame(int pressed = 0)
    {
        ++game->_nFrameCounter;
        game->_keysCurrent = pressed;
        game->_keysPressed = pressed;
        level->update();
        seen = Drawn();
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
    }
    // Frames until `done` (at most WAIT_FRAMES): how many it took, or -1.
    int Until(const std::function<bool()>& done)
    {
        for (int i = 0; i < WAIT_FRAMES; ++i) {
            if (done())
                return i;
            Frame();
        }
        return done() ? WAIT_FRAMES : -1;
    }

    // The level's frame as the game draws it, read back whole.
    std::vector<Rgba> Drawn()
    {
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        level->render();
        g_lib3DGL->Flush2D();
        return qvtest::ReadRegion(0, 0, W, H);
    }
    // The pixels of this frame that the effect draws: those that change when it
    // is left out of the same frame.
    std::vector<Rgba> EffectPixels(LevelObject* effect)
    {
        const std::vector<Rgba> with = Drawn();
        effect->clearActorFlag(ACTOR_FLAG_ACTIVE);
        const std::vector<Rgba> without = Drawn();
        effect->addActorFlag(ACTOR_FLAG_ACTIVE);
        std::vector<Rgba> out;
        for (size_t i = 0; i < with.size(); ++i)
            if (with[i].r != without[i].r || with[i].g != without[i].g || with[i].b != without[i].b)
                out.push_back(with[i]);
        return out;
    }

    static int Count(const std::vector<Rgba>& pixels, const std::function<bool(const Rgba&)>& what)
    {
        int n = 0;
        for (const Rgba& p : pixels)
            n += what(p) ? 1 : 0;
        return n;
    }

    // The hero standing, the grenadier put within his throwing distance of him;
    // his bomb's and its blast's pool slots.
    void FaceTheGrenadier()
    {
        grenadier = world->FirstNpcOfKind(NPC_KIND_GRENADIER);
        ASSERT_NE(grenadier, nullptr);
        ASSERT_GE(Until([&] { return hero->m_on_ground && hero->m_state == ZabrinState::IDLE; }), 0);
        grenadier->position = Vector3d(hero->position.x + THROWN_AT_CM, hero->position.y, hero->position.z);
        bomb = Pooled(level->m_bomb_index_0 + 1);
        blast = Pooled(level->m_explosion_index_0 + 1);
        ASSERT_TRUE(bomb && blast);
    }

    // The pixels of this frame that a sparkle slot draws: those that change when
    // the slot is left out of the same frame.
    std::vector<Rgba> SlotPixels(u8& used, int* left, int* top, int* right, int* bottom)
    {
        const std::vector<Rgba> with = Drawn();
        const u8 value = used;
        used = 0;
        const std::vector<Rgba> without = Drawn();
        used = value;
        std::vector<Rgba> out;
        *left = W, *top = H, *right = -1, *bottom = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgba &a = with[(size_t)y * W + x], &b = without[(size_t)y * W + x];
                if (a.r == b.r && a.g == b.g && a.b == b.b)
                    continue;
                out.push_back(a);
                *left = std::min(*left, x), *right = std::max(*right, x);
                *top = std::min(*top, y), *bottom = std::max(*bottom, y);
            }
        return out;
    }

    SampleWorld* world = nullptr;
    Level* level = nullptr;
    cGame* game = nullptr;
    CActorHero* hero = nullptr;
    CLib3D* lib = nullptr;
    std::vector<Rgba> seen;
    CActorHuman* grenadier = nullptr;
    LevelObject* bomb = nullptr;
    LevelObject* blast = nullptr;
};

// Fire's yellow and orange: bright, red above green, hardly any blue. (Neither the
// hero's red tunic nor the yard's brown ground.)
bool IsFire(const Rgba& p)
{
    return p.r >= 150 && p.g >= 80 && p.r >= p.g && p.b * 3 < p.r;
}

TEST_F(SampleEffects, TheGrenadiersBombBlowsUpInFireThatEndsAndHisNextBombFollows)
{
    ASSERT_NO_FATAL_FAILURE(FaceTheGrenadier());

    ASSERT_GE(Until([&] { return bomb->IsActive() && bomb->m_parent == grenadier; }), 0) << "no bomb thrown";
    const int before = Count(seen, IsFire); // the frame as drawn without the blast
    ASSERT_GE(Until([&] { return blast->IsActive() == 1; }), 0) << "the bomb never went off";
    EXPECT_FALSE(bomb->IsActive());
    ASSERT_NE(blast->m_pAnimation, nullptr) << "the explosion has an animation to play";

    // Drawn from the frame it goes off; a quarter of the way in it has flared up
    // to a fireball of a body's size.
    const int atStart = Count(seen, IsFire) - before;
    EXPECT_GT(atStart, 0) << "the explosion is drawn";
    const int quarter = (int)((int)mkdata::SAMPLE_EXPLOSION_FRAMES * PLAY_FRAMES_PER_CLIP_FRAME / 4);
    for (int i = 0; i < quarter; ++i)
        Frame();
    ASSERT_TRUE(blast->IsActive());
    const int atHeight = Count(seen, IsFire) - before;
    EXPECT_GT(atHeight, W * H / 20) << "a fireball of a body's size";
    EXPECT_GT(atHeight, atStart * 2) << "the blast grows";

    // It ends once its animation has played, within a frame or two of its length,
    // and is seen no more.
    const int rest = Until([&] { return blast->IsActive() == 0; });
    ASSERT_GE(rest, 0) << "the explosion never ends";
    const double length = (mkdata::SAMPLE_EXPLOSION_FRAMES - 1) * PLAY_FRAMES_PER_CLIP_FRAME;
    EXPECT_GE(quarter + rest, (int)length - 2);
    EXPECT_LE(quarter + rest, (int)length + 3);
    EXPECT_LE(Count(seen, IsFire), before + W * H / 1000);

    // The slot is free again: the grenadier throws his next bomb, whose blast
    // in the same slot plays from its first frame to its end again.
    ASSERT_GE(Until([&] { return bomb->IsActive() && bomb->m_parent == grenadier; }), 0) << "no second bomb";
    ASSERT_GE(Until([&] { return blast->IsActive() == 1; }), 0) << "the second bomb never went off";
    const int second = Until([&] { return blast->IsActive() == 0; });
    EXPECT_GE(second, (int)length - 2);
    EXPECT_LE(second, (int)length + 3);
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

TEST_F(SampleEffects, ABlastCutShortByACutsceneStartsFromItsFirstFrameNextTime)
{
    ASSERT_NO_FATAL_FAILURE(FaceTheGrenadier());
    ASSERT_GE(Until([&] { return blast->IsActive() == 1; }), 0) << "the bomb never went off";
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_TRUE(blast->IsActive());
    // A cutscene's start switches the effect pools off, the blast half played.
    blast->clearActorFlag(ACTOR_FLAG_ACTIVE);

    ASSERT_GE(Until([&] { return bomb->IsActive() && bomb->m_parent == grenadier; }), 0) << "no next bomb";
    ASSERT_GE(Until([&] { return blast->IsActive() == 1; }), 0) << "the next bomb never went off";
    const int played = Until([&] { return blast->IsActive() == 0; });
    const double length = (mkdata::SAMPLE_EXPLOSION_FRAMES - 1) * PLAY_FRAMES_PER_CLIP_FRAME;
    EXPECT_GE(played, (int)length - 2);
    EXPECT_LE(played, (int)length + 3);
}

TEST_F(SampleEffects, TheHerosSmokeBombLeavesACloudThatThinsAway)
{
    // Far from every NPC, with a smoke bomb taken from a supply box and chosen
    // in the weapons menu.
    LevelObject* cloud = Pooled(level->m_smoke_index_0);
    ASSERT_NE(cloud, nullptr);
    hero->m_weaponNumUses[CActorHero::WEAPON_SMOKE_BOMB] = 1;
    ASSERT_GE(Until([&] { return hero->m_on_ground && hero->m_state == ZabrinState::IDLE; }), 0);
    Frame(KEY_TOGGLE_SMOKE_BOMB);
    ASSERT_EQ(hero->m_selectedWeapon, CActorHero::WEAPON_SMOKE_BOMB);
    // The weapon button sets it down; it goes off as its short fuse runs out.
    Frame(Key_DS_Y);
    ASSERT_GE(Until([&] { return cloud->IsActive() == 1; }), 0) << "the smoke bomb never went off";
    ASSERT_NE(cloud->m_pAnimation, nullptr) << "the smoke has an animation to play";

    // Half way through (it plays every second frame), a cloud bigger than the
    // hero hangs there, and the view behind it shows through: drawn opaque, it
    // would cover more of it.
    const int half = (int)((int)mkdata::SAMPLE_SMOKE_FRAMES * PLAY_FRAMES_PER_CLIP_FRAME);
    for (int i = 0; i < half; ++i)
        Frame();
    ASSERT_TRUE(cloud->IsActive());
    const std::vector<Rgba> drawn = EffectPixels(cloud);
    EXPECT_GT((int)drawn.size(), W * H / 10) << "a cloud";
    EXPECT_EQ(Count(drawn, IsFire), 0);
    const short seeThrough = cloud->m_transparencyValue;
    cloud->m_transparencyValue = 0x1F00;
    const std::vector<Rgba> opaque = EffectPixels(cloud);
    cloud->m_transparencyValue = seeThrough;
    ASSERT_EQ(drawn.size(), opaque.size()) << "the same cloud";
    int differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        differ += drawn[i].r != opaque[i].r || drawn[i].g != opaque[i].g || drawn[i].b != opaque[i].b;
    EXPECT_GT(differ, (int)drawn.size() * 9 / 10) << "see-through";
    // Grey when drawn opaque.
    EXPECT_EQ(Count(opaque, [](const Rgba& p) { return std::abs(p.r - p.b) > 12 || std::abs(p.r - p.g) > 12; }), 0);

    const int rest = Until([&] { return cloud->IsActive() == 0; });
    ASSERT_GE(rest, 0) << "the smoke never clears";
    const double length = 2 * (mkdata::SAMPLE_SMOKE_FRAMES - 1) * PLAY_FRAMES_PER_CLIP_FRAME;
    EXPECT_GE(half + rest, (int)length - 3);
    EXPECT_LE(half + rest, (int)length + 4);
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// What a sparkle slot showed over its life.
struct SparkleSeen {
    int slot = -1;       // the first slot seen in use
    bool over = false;   // freed again
    int frames = 0;      // play frames the slot was in use after an update
    int drawnFrames = 0; // of which it drew pixels
    int most = 0;        // pixels on its largest frame
    int tinted = 0;      // of those, the ones of the sparkle's own tint
    bool atTheBlades = true;
};

TEST_F(SampleEffects, ABlowThatLandsFlashesGoldAndABlowBlockedFlashesBlue)
{
    // A sparkle reaches at most 40 cm from its middle at full size, drawn at
    // 3/4 of it.
    enum { MIN_PIXELS = 40, SLACK_PX = 4, SPARKLE_REACH_CM = 30 };
    CActorHuman* guard = world->FirstNpcOfKind(NPC_KIND_GUARD);
    ASSERT_NE(guard, nullptr);
    world->MakeStick();
    // On the hardest level the guard blocks more than half of the hero's blows.
    ASSERT_NE(game->m_pPlayerProfile, nullptr);
    game->m_pPlayerProfile->m_nDifficulty = 2;
    auto gold = [](const Rgba& p) { return p.r >= 150 && p.r >= p.b + 60; };
    auto blue = [](const Rgba& p) { return p.b >= 150 && p.b >= p.r + 40; };
    // The sparkle's pixels on a frame its slot is in use: a bright flash around
    // the point where the blades meet.
    auto look = [&](u8& used, const Vector3d& at, const std::function<bool(const Rgba&)>& tint, SparkleSeen& s) {
        int left, top, right, bottom;
        const std::vector<Rgba> px = SlotPixels(used, &left, &top, &right, &bottom);
        ++s.frames;
        if ((int)px.size() < MIN_PIXELS)
            return;
        ++s.drawnFrames;
        // At the height of the point where the blades meet, within the sparkle's
        // reach of it, and across the screen at the two fighters (a blocking
        // guard raises his hands above and behind his head).
        int sx = 0, sy = 0, tx = 0, ty = 0, hx = 0, gx = 0, unused = 0;
        lib->GetScreenPosition(at.x, at.y, at.z, &sx, &sy);
        lib->GetScreenPosition(at.x, at.y, at.z + SPARKLE_REACH_CM, &tx, &ty);
        lib->GetScreenPosition(hero->position.x, hero->position.y, at.z, &hx, &unused);
        lib->GetScreenPosition(guard->position.x, guard->position.y, at.z, &gx, &unused);
        const int y = qvtest::DisplayY(sy), reach = std::abs(qvtest::DisplayY(ty) - y) + SLACK_PX;
        const int middle = (left + right) / 2, west = qvtest::DisplayX(std::min(hx, gx)) - 2 * reach,
                  east = qvtest::DisplayX(std::max(hx, gx)) + 2 * reach;
        if (middle < west || middle > east || std::max(y - top, bottom - y) > reach)
            s.atTheBlades = false;
        if ((int)px.size() > s.most) {
            s.most = (int)px.size();
            s.tinted = Count(px, tint);
        }
    };

    // The first sparkle of each kind, followed from its first frame to its last.
    auto follow = [&](u8* used, const Vector3d* at, const std::function<bool(const Rgba&)>& tint, SparkleSeen& s) {
        for (int i = 0; s.slot < 0 && i < Level::NUM_SPARKLE_SLOTS; ++i)
            if (used[i])
                s.slot = i;
        if (s.slot < 0 || s.over)
            return;
        if (used[s.slot])
            look(used[s.slot], at[s.slot], tint, s);
        else
            s.over = true;
    };
    SparkleSeen landed, blocked;
    for (int frame = 0; frame < FIGHT_FRAMES && guard->IsActive(); ++frame) {
        const long long dx = guard->position.x - hero->position.x, dy = guard->position.y - hero->position.y;
        const bool far = dx * dx + dy * dy > (long long)REACH_CM * REACH_CM && !guard->IsDying();
        const bool tap = !far && frame % TAP_EVERY == 0;
        ++game->_nFrameCounter;
        game->_keysCurrent = far ? (dx > 0 ? (int)Key_RIGHT : (int)Key_LEFT) : tap ? (int)Key_DS_Y : 0;
        game->_keysPressed = tap ? (int)Key_DS_Y : 0;
        level->m_nTutorialActive = 0; // a prompt tapped away as it comes
        level->update();
        seen = Drawn(); // marks the NPCs near the hero live
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        follow(level->m_attack_sparkles_used, level->m_attack_sparkles_position, gold, landed);
        follow(level->m_block_sparkles_used, level->m_block_sparkles_position, blue, blocked);
        if (landed.over && blocked.over)
            break;
    }
    game->_keysCurrent = game->_keysPressed = 0;
    ASSERT_GE(landed.slot, 0) << "no blow landed";
    ASSERT_GE(blocked.slot, 0) << "no blow was blocked";
    struct {
        const char* what;
        const SparkleSeen& s;
    } kinds[] = {{"a blow that lands", landed}, {"a blow blocked", blocked}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        // Shown over the animation's frames (the first and the last show
        // between updates only), not freed on its first frame.
        EXPECT_TRUE(k.s.over) << "the sparkle's slot was never freed";
        EXPECT_GE(k.s.drawnFrames, mkdata::SAMPLE_SPARKLE_FRAMES - 3);
        EXPECT_LE(k.s.frames, (int)mkdata::SAMPLE_SPARKLE_FRAMES);
        EXPECT_GT(k.s.most, MIN_PIXELS * 4) << "a flash the player sees";
        EXPECT_GT(k.s.tinted, k.s.most / 3) << "in its own tint";
        EXPECT_TRUE(k.s.atTheBlades) << "drawn where the blades meet";
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

} // namespace
