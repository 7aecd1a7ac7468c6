// The guards' yard as the game draws it: each NPC kind, seen from in front, is a
// figure of a body's size drawn in its own colour, and no two kinds share one; a
// guard's blow moves his arm; the hero's sword and the guards' weapons are drawn
// in their right hands, the blade pointing ahead in the sword stance and drawn
// through a blow's wind-up and cut; the axe guard's axe is a wooden haft and an
// iron head, solid from every side, held at the haft.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjSmp.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "AxeModelWriter.h"
#include "SampleLevel.h"
#include "SampleWorld.h"
#include "SceneObject.h"

using qvtest::GlTestContext;
using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

const int EYE_DISTANCE_CM = 500, EYE_HEIGHT_CM = 150, CHEST_CM = 100;
enum { W = GlTestContext::WIDTH, H = GlTestContext::HEIGHT, SETTLE_FRAMES = 3, MIN_COLOUR_DISTANCE = 90, SAME_HUE_DISTANCE = 30 };
// A held weapon's nearest drawn pixel lies within a grip of the right hand's middle.
enum { GRIP_CM = 12, WEAPON_PLACEHOLDER = 1 };
const int WEAPON_EYE_ASIDE_CM = 250, WEAPON_EYE_HEIGHT_CM = 350;
// How far ahead of the hand the blade reaches at least in the stance, and the
// looks taken over a blow.
enum { BLADE_AHEAD_CM = 50, BLOW_LOOKS = 6 };

struct Pixel {
    int x, y;
};

int YardMission()
{
    return mkdata::SampleMissionTitled("The guards' yard");
}

// The colour scaled so that its brightest channel is full.
Rgba Hue(const Rgba& c)
{
    const int top = std::max(1, std::max((int)c.r, std::max((int)c.g, (int)c.b)));
    Rgba h = c;
    h.r = (uint8_t)(c.r * 255 / top);
    h.g = (uint8_t)(c.g * 255 / top);
    h.b = (uint8_t)(c.b * 255 / top);
    return h;
}

int Distance(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class SampleGuardsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        const int mission = YardMission();
        ASSERT_GE(mission, 0);
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(mission), 0);
        ASSERT_EQ(world->InitMission(), 0);
        level = world->level;
        lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete world; }

    // The NPC alone on a black screen, seen from 5 m in front of it (-y) or from
    // its side (-x), as the whole view read back.
    std::vector<Rgba> View(CActorDummy* npc, bool fromSide = false, bool withObjects = true)
    {
        const Vector3d& p = npc->position;
        return ViewFrom(npc, Vector3d(p.x - (fromSide ? EYE_DISTANCE_CM : 0), p.y - (fromSide ? 0 : EYE_DISTANCE_CM),
                                      p.z + EYE_HEIGHT_CM), withObjects);
    }

    // The same from any eye in the level, with or without the objects the NPC carries.
    std::vector<Rgba> ViewFrom(CActorDummy* npc, const Vector3d& eye, bool withObjects = true)
    {
        const u8 carried = npc->m_nbActorObjects;
        if (!withObjects)
            npc->m_nbActorObjects = 0;
        const Vector3d& p = npc->position;
        const std::vector<Rgba> seen =
            DrawAlone(eye, Vector3d(p.x, p.y, p.z + CHEST_CM), [&] { npc->Render(lib); });
        npc->m_nbActorObjects = carried;
        return seen;
    }

    // What `draw` draws alone on black, seen from `eye` towards `target`, as
    // the whole view read back.
    std::vector<Rgba> DrawAlone(const Vector3d& eye, const Vector3d& target, const std::function<void()>& draw)
    {
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        lib->getCamera()->setPos(eye.x, eye.y, eye.z, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->lookAt(target.x, target.y, target.z, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        lib->BeginRendering(480, 320, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        draw();
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return qvtest::ReadRegion(0, 0, W, H);
    }

    std::vector<Pixel> HeldWeaponPixels(CActorDummy* a, Vector3d eye);
    void ExpectWeaponInTheRightHand(CActorDummy* a);

    SampleWorld* world = nullptr;
    Level* level = nullptr;
    CLib3D* lib = nullptr;
};

TEST_F(SampleGuardsView, EveryKindIsDrawnAsAFigureInAColourOfItsOwn)
{
    const int n = level->nb_of_actors[ACTOR_TYPE_HUMAN];
    ASSERT_GT(n, 0);
    // A few frames as the game runs them: the NPCs near the hero live and take their poses.
    for (int f = 0; f < SETTLE_FRAMES; ++f) {
        for (int i = 0; i < n; ++i)
            static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i])->m_IsVisible = 1;
        level->update();
    }
    std::map<int, Rgba> colourOfRole; // kind * 16 + behaviour
    for (int i = 0; i < n; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        const int behaviour = npc->m_CurrentBehaviour ? npc->m_CurrentBehaviour->GetBehaviourType() : 0;
        SCOPED_TRACE(testing::Message() << "NPC " << i << " kind " << npc->m_actorType << " behaviour " << behaviour);
        // The figure alone: a weapon in its hands may cross its middle.
        const std::vector<Rgba> seen = View(npc, false, false);
        // The figure's rows through its middle column.
        int top = H, bottom = -1;
        for (int y = 0; y < H; ++y) {
            const Rgba& c = seen[(size_t)y * W + W / 2];
            if (c.r + c.g + c.b > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(bottom, 0) << "nothing drawn";
        // A standing body: from 5 m, 1.8 m is more than half the view's height.
        EXPECT_GT(bottom - top, H / 2);
        // Its colour at the chest, brightened to full: the side it shows is lit
        // more or less, its hue stays.
        const Rgba chest = Hue(seen[(size_t)(top + (bottom - top) * 3 / 10) * W + W / 2]);
        const int role = npc->m_actorType * 16 + behaviour;
        auto known = colourOfRole.find(role);
        if (known != colourOfRole.end()) {
            // Alike NPCs look alike.
            EXPECT_LE(Distance(known->second, chest), SAME_HUE_DISTANCE);
            continue;
        }
        // Every other kind's colour is plainly another one.
        for (const auto& other : colourOfRole)
            EXPECT_GT(Distance(other.second, chest), MIN_COLOUR_DISTANCE) << "looks like role " << other.first;
        colourOfRole[role] = chest;
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// The first blow of a guard's sword chain, at its start and wound up a third of
// the way in: the figure's upper half (his arms) lies elsewhere, his legs less so.
TEST_F(SampleGuardsView, AGuardsBlowMovesHisArm)
{
    CActorHuman* guard = world->FirstNpcOfKind(NPC_KIND_GUARD);
    ASSERT_NE(guard, nullptr);
    guard->m_IsVisible = 1;
    level->update();
    guard->SetAnim(ZabrinAnim::SW_IDLE_TO_SW_AT1, CActorHuman::ANIM_ONCE);
    const int frames = guard->m_pAnimation->GetFramesCount();
    std::vector<Rgba> seen[2];
    for (int k = 0; k < 2; ++k) {
        guard->m_pAnimation->SetFrame(k * frames / 3);
        seen[k] = View(guard, true);
    }
    int top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (seen[0][(size_t)y * W + x].r + seen[0][(size_t)y * W + x].g + seen[0][(size_t)y * W + x].b > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(bottom - top, H / 3) << "the guard stands in view";
    // Pixels covered in one look and not in the other, above and below the waist.
    const int waist = top + (bottom - top) / 2;
    int upper = 0, lower = 0, area = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (size_t)y * W + x;
            const bool a = seen[0][i].r + seen[0][i].g + seen[0][i].b > 0;
            const bool b = seen[1][i].r + seen[1][i].g + seen[1][i].b > 0;
            area += a;
            (y < waist ? upper : lower) += a != b;
        }
    EXPECT_GT(upper, area / 10);
    EXPECT_GT(upper, lower);
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

Vector3d RightHandInTheLevel(CActorDummy* a)
{
    return qvtest::FigureBoxInTheLevel(a, qvtest::FIGURE_RIGHT_HAND);
}

// A point in the level on the display.
Pixel OnDisplay(CLib3D* lib, const Vector3d& p)
{
    int x = 0, y = 0;
    lib->GetScreenPosition(p.x, p.y, p.z, &x, &y);
    return {qvtest::DisplayX(x), qvtest::DisplayY(y)};
}

// The actor drawn alone as the game draws it, and again without the objects its
// right hand holds, seen from `eye` (cm from the actor: x to his right, y toward
// his back, z up; turned as he faces): the pixels that differ are the held
// weapon's.
std::vector<Pixel> SampleGuardsView::HeldWeaponPixels(CActorDummy* a, Vector3d eye)
{
    std::vector<Pixel> weapon;
    std::vector<int> held;
    for (int k = 0; a->m_actorObjectsPH && k < a->m_nbActorObjects; ++k)
        if (a->m_actorObjectsPH[k] == WEAPON_PLACEHOLDER && a->m_actorObjects[k])
            held.push_back(k);
    if (held.empty())
        return weapon;
    eye.RotateZ(a->dir);
    eye += a->position;
    const std::vector<Rgba> armed = ViewFrom(a, eye);
    for (int k : held)
        a->m_actorObjectsPH[k] = -1;
    const std::vector<Rgba> bare = ViewFrom(a, eye);
    for (int k : held)
        a->m_actorObjectsPH[k] = WEAPON_PLACEHOLDER;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgba& p = armed[(size_t)y * W + x];
            const Rgba& q = bare[(size_t)y * W + x];
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                weapon.push_back({x, y});
        }
    return weapon;
}

// The held weapon's pixel nearest the projected hand lies within a grip of it,
// seen from above and ahead on his right, where the body hides neither the hand
// nor what it holds.
void SampleGuardsView::ExpectWeaponInTheRightHand(CActorDummy* a)
{
    const std::vector<Pixel> weapon =
        HeldWeaponPixels(a, Vector3d(WEAPON_EYE_ASIDE_CM, -WEAPON_EYE_ASIDE_CM, WEAPON_EYE_HEIGHT_CM));
    ASSERT_FALSE(weapon.empty()) << "a weapon in the right hand, drawn in view";
    const Vector3d hand = RightHandInTheLevel(a);
    const Pixel h = OnDisplay(lib, hand), g = OnDisplay(lib, hand + Vector3d(0, 0, GRIP_CM));
    const int grip = std::abs(g.y - h.y) + 2;
    ASSERT_GT(h.x, 0);
    ASSERT_LT(h.x, W);
    ASSERT_GT(h.y, 0);
    ASSERT_LT(h.y, H);
    int nearest = W * W + H * H;
    for (const Pixel& p : weapon)
        nearest = std::min(nearest, (p.x - h.x) * (p.x - h.x) + (p.y - h.y) * (p.y - h.y));
    EXPECT_LE(nearest, grip * grip) << "the weapon's nearest pixel lies " << std::sqrt((double)nearest)
                                    << " pixels from the hand at " << h.x << "," << h.y;
}

TEST_F(SampleGuardsView, TheHerosSwordAndTheGuardsWeaponsAreDrawnInTheirRightHands)
{
    const int n = level->nb_of_actors[ACTOR_TYPE_HUMAN];
    for (int f = 0; f < SETTLE_FRAMES; ++f) {
        for (int i = 0; i < n; ++i)
            static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i])->m_IsVisible = 1;
        level->update();
    }
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    {
        SCOPED_TRACE("the hero");
        hero->SwordShow();
        ExpectWeaponInTheRightHand(hero);
    }
    // A sword guard and the axe guard.
    const int kinds[] = {NPC_KIND_GUARD, NPC_KIND_AXE};
    for (int kind : kinds) {
        SCOPED_TRACE(testing::Message() << "NPC kind " << kind);
        CActorHuman* npc = nullptr;
        for (int i = 0; i < n && !npc; ++i) {
            CActorHuman* h = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
            if (h->m_actorType == kind)
                npc = h;
        }
        ASSERT_NE(npc, nullptr);
        npc->SwordShow(); // a guard draws his sword to fight; the axe is always in hand
        ExpectWeaponInTheRightHand(npc);
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// The hero and a guard in the sword stance, seen from their right side: the
// blade runs from the hand toward the opponent ahead of them, not back past
// their shoulders.
TEST_F(SampleGuardsView, InTheSwordStanceTheBladePointsAheadOfTheHand)
{
    CActorHero* hero = level->HeroActor();
    CActorHuman* guard = world->FirstNpcOfKind(NPC_KIND_GUARD);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(guard, nullptr);
    guard->m_IsVisible = 1;
    level->update();
    CActorDummy* fighters[] = {hero, guard};
    for (CActorDummy* a : fighters) {
        SCOPED_TRACE(a == hero ? "the hero" : "the guard");
        a->SwordShow();
        a->SetAnim(ZabrinAnim::SW_IDLE, CActor::ANIM_MODE);
        const std::vector<Pixel> blade = HeldWeaponPixels(a, Vector3d(EYE_DISTANCE_CM, 0, CHEST_CM));
        ASSERT_GT(blade.size(), 50u) << "the sword is drawn";
        const Vector3d hand = RightHandInTheLevel(a);
        Vector3d ahead(0, -BLADE_AHEAD_CM, 0);
        ahead.RotateZ(a->dir);
        const Pixel h = OnDisplay(lib, hand), f = OnDisplay(lib, hand + ahead);
        const int fx = f.x - h.x, fy = f.y - h.y, reach = fx * fx + fy * fy;
        ASSERT_GT(reach, 100) << "ahead of him lies across the view";
        // Pixels by their distance along "ahead" from the hand, in units of reach.
        int behind = 0, furthest = 0;
        for (const Pixel& p : blade) {
            const int along = (p.x - h.x) * fx + (p.y - h.y) * fy;
            behind += along < 0;
            furthest = std::max(furthest, along);
        }
        EXPECT_LT(behind, (int)blade.size() / 10) << "of " << blade.size() << " pixels behind the hand";
        EXPECT_GE(furthest, reach) << "the blade reaches " << BLADE_AHEAD_CM << " cm ahead of the hand";
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// The hero's first blow, from its start through the wind-up and the cut, seen
// from either side: the sword is drawn at every look, whichever way it faces.
TEST_F(SampleGuardsView, TheHerosBladeIsDrawnThroughTheWindUpAndTheCut)
{
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    level->update();
    hero->SwordShow();
    hero->SetAnim(ZabrinAnim::SW_IDLE_TO_SW_AT1, CActor::ANIM_MODE);
    const int frames = hero->m_pAnimation->GetFramesCount();
    for (int look = 0; look < BLOW_LOOKS; ++look) {
        hero->m_pAnimation->SetFrame(look * frames / BLOW_LOOKS);
        for (int side : {-1, 1}) {
            SCOPED_TRACE(testing::Message() << "look " << look << (side < 0 ? " from the left" : " from the right"));
            const std::vector<Pixel> blade = HeldWeaponPixels(hero, Vector3d(side * EYE_DISTANCE_CM, 0, CHEST_CM));
            EXPECT_GT(blade.size(), 50u);
        }
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// The axe as the guard's hand and the ground draw it, alone on black in its own
// frame (the hand at the origin), seen from its four sides and from above and
// ahead. Back faces are culled as in the game: a flat model would vanish edge-on.
TEST_F(SampleGuardsView, TheAxeIsAWoodenHaftAndAnIronHeadSolidFromEverySide)
{
    CActorHuman* guard = world->FirstNpcOfKind(NPC_KIND_AXE);
    ASSERT_NE(guard, nullptr);
    ASSERT_GT(guard->m_nbActorObjects, CActorHuman::OBJECT_AXE);
    CActor* axe = guard->m_actorObjects[CActorHuman::OBJECT_AXE];
    ASSERT_NE(axe, nullptr);
    ASSERT_GT(axe->nMeshes, 0);

    auto wood = [](const Rgba& p) { return p.r > p.g && p.g > p.b && p.r - p.b > 40; };
    auto metal = [](const Rgba& p) {
        return p.r + p.g + p.b > 90 && std::abs(p.r - p.b) < 30 && std::abs(p.g - p.b) < 30;
    };
    const int middle = (datakit::AXE_HAFT_BOTTOM_CM + datakit::AXE_HAFT_TOP_CM) / 2;
    const struct {
        const char* side;
        int x, y, z;
        bool level; // the haft stands across the view, the hand in front of it
    } eyes[] = {{"ahead", 0, -400, middle, true},      {"behind", 0, 400, middle, true},
                {"left", -400, 0, middle, true},       {"right", 400, 0, middle, true},
                {"above and ahead", 0, -250, 450, false}};
    for (const auto& e : eyes) {
        SCOPED_TRACE(e.side);
        const std::vector<Rgba> seen = DrawAlone(Vector3d(e.x, e.y, e.z), Vector3d(0, 0, middle), [&] {
            lib->PushMatrix();
            CActorDummy::RenderObjectMeshes(lib, axe, 0);
            lib->PopMatrix();
        });

        int drawn = 0, woody = 0, metallic = 0;
        for (const Rgba& p : seen) {
            drawn += p.r + p.g + p.b > 0;
            woody += wood(p);
            metallic += metal(p);
        }
        // From 4 m the 6 cm haft alone is some 10 pixels wide and 1.4 m long.
        EXPECT_GT(drawn, 1500) << "solid from this side";
        EXPECT_GT(metallic, 200) << "the head";
        if (!e.level)
            continue;
        EXPECT_GT(woody, 1000) << "the haft";
        // The hand holds the haft: at the origin the haft is drawn.
        int hx = 0, hy = 0;
        lib->GetScreenPosition(0, 0, 0, &hx, &hy);
        EXPECT_TRUE(wood(seen[(size_t)qvtest::DisplayY(hy) * W + qvtest::DisplayX(hx)])) << "held at the haft";
        // The head stands at the haft's top end, the short end of it below the hand.
        int tx = 0, ty = 0, bx = 0, by = 0;
        lib->GetScreenPosition(0, 0, datakit::AXE_HEAD_BOTTOM_CM + 20, &tx, &ty);
        lib->GetScreenPosition(0, 0, datakit::AXE_HAFT_BOTTOM_CM + 5, &bx, &by);
        EXPECT_TRUE(metal(seen[(size_t)qvtest::DisplayY(ty) * W + qvtest::DisplayX(tx)])) << "the head at the top";
        EXPECT_TRUE(wood(seen[(size_t)qvtest::DisplayY(by) * W + qvtest::DisplayX(bx)])) << "the haft's end below";
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

} // namespace
