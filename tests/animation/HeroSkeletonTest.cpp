// The sample human model as the player poses it: the hand placeholders, the
// skinned hands and the NPCs' rigid pieces stay together through the clips,
// although skinning, rigid meshes and placeholder queries read a bone's
// translation at different scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "Actors/Animation/AniMgrSmp.h"
#include "Actors/Animation/AniObjSmp.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "AnimFixture.h"
#include "HeroModelWriter.h"
#include "HeroSkeleton.h"
#include "Lib3D/Mesh.h"

using namespace datakit;

namespace {

// Mesh 0's boxes are 8 vertices each: the torso is the 9th box, the right hand
// the 15th.
enum { TORSO_BOX = 8, RIGHT_HAND_BOX = 14, BOX_VERTICES = 8 };
// The placeholders of the right hand and the sword's tip; an NPC's right forearm
// (piece 12 of the first look).
enum { PH_RIGHT_HAND = 1, PH_BACK = 5, PH_SWORD_TIP = 6, NPC_RIGHT_FOREARM_MESH = 13 };
// The back's placeholder (where a crossbow is carried) lies this far (cm) behind
// and above the torso's middle, the game reading it in centimetres.
const int HAND_SLACK_CM = 2, BACK_FROM_TORSO_CM = 10, BACK_SLACK_CM = 3, MODEL_UNITS_PER_CM = 8;
// Centimetres the hand's placeholder may lie from the hand's middle (the query
// reads whole centimetres).

class HeroSkeletonPose : public ::testing::Test {
protected:
    void SetUp() override
    {
        animtest::Trim character;
        character.special = true;
        obj.reset(animtest::LoadEntry(WriteCharacterModel(), "character.bin", character));
        ASSERT_TRUE(obj);
        player.reset(CAniMgr::LoadAni(obj.get()));
        ASSERT_TRUE(player);
    }

    // The middle of a skinned box of the figure (model units).
    VEC BoxMiddle(int box)
    {
        const ANIOBJ_MESHES* body = static_cast<CAniObjSmp*>(obj.get())->GetMesh(0);
        VEC sum;
        for (int k = 0; k < BOX_VERTICES; ++k) {
            const VEC s = CAniObjSmp::SkinSum(body, box * BOX_VERTICES + k);
            sum += VEC(s.x >> 17, s.y >> 17, s.z >> 17);
        }
        return VEC(sum.x / BOX_VERTICES, sum.y / BOX_VERTICES, sum.z / BOX_VERTICES);
    }

    std::unique_ptr<CAniObj> obj;
    std::unique_ptr<CAniMgr> player;
};

} // namespace

TEST_F(HeroSkeletonPose, HandsPlaceholdersAndRigidPiecesFollowTheLimbs)
{
    struct Case { int anim, quarter; const char* what; };
    const Case cases[] = {
        {ZabrinAnim::IDLE_WAIT, 0, "at rest"},
        {ZabrinAnim::RUN, 1, "running, a quarter stride in"},
        {ZabrinAnim::SW_IDLE_TO_SW_AT1, 1, "a blow wound up"},
        {ZabrinAnim::SW_IDLE_TO_SW_AT1, 2, "a blow cutting"},
        {ZabrinAnim::CROUCH_IDLE, 0, "crouching"},
        {ZabrinAnim::SW_DM1_TO_ON_GR, 4, "knocked down"},
    };
    VEC restHand, restTip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetAnim(c.anim, CAniMgr::MODE_FORWARD, 0);
        player->SetFrame(c.quarter * ((obj->GetFrmCount(c.anim) - 1) << CAniMgr::FRAME_SHIFT) / 4);
        player->BuildFrame();

        // The sword is held where the hand is: the game reads the placeholders
        // in centimetres.
        MAT hand, tip;
        ASSERT_EQ(player->GetOrientedPlaceholder(hand, 0, PH_RIGHT_HAND, 8), 0);
        ASSERT_EQ(player->GetOrientedPlaceholder(tip, 0, PH_SWORD_TIP, 8), 0);
        const VEC at(hand.m30 >> 8, hand.m31 >> 8, hand.m32 >> 8), tipAt(tip.m30 >> 8, tip.m31 >> 8, tip.m32 >> 8);
        const VEC middle = BoxMiddle(RIGHT_HAND_BOX);
        EXPECT_NEAR(at.x * MODEL_UNITS_PER_CM, middle.x, HAND_SLACK_CM * MODEL_UNITS_PER_CM);
        EXPECT_NEAR(at.y * MODEL_UNITS_PER_CM, middle.y, HAND_SLACK_CM * MODEL_UNITS_PER_CM);
        EXPECT_NEAR(at.z * MODEL_UNITS_PER_CM, middle.z, HAND_SLACK_CM * MODEL_UNITS_PER_CM);
        // The tip stays a blade's length (90 cm) from the hilt.
        const VEC blade = tipAt - at;
        const double length = std::sqrt((double)blade.x * blade.x + (double)blade.y * blade.y + (double)blade.z * blade.z);
        EXPECT_NEAR(length, 90, HAND_SLACK_CM);
        if (c.anim == ZabrinAnim::IDLE_WAIT) {
            restHand = at;
            restTip = tipAt;
        } else if (c.anim != ZabrinAnim::CROUCH_IDLE) {
            const VEC moved = tipAt - restTip;
            EXPECT_GT(std::abs(moved.x) + std::abs(moved.y) + std::abs(moved.z), 10) << "the sword moves with the arm";
        }

        // What is carried on the back stays at the back as the chest turns.
        MAT back;
        ASSERT_EQ(player->GetOrientedPlaceholder(back, 0, PH_BACK, 8), 0);
        const VEC torso = BoxMiddle(TORSO_BOX);
        const double bx = (back.m30 >> 8) - torso.x / (double)MODEL_UNITS_PER_CM;
        const double by = (back.m31 >> 8) - torso.y / (double)MODEL_UNITS_PER_CM;
        const double bz = (back.m32 >> 8) - torso.z / (double)MODEL_UNITS_PER_CM;
        EXPECT_NEAR(std::sqrt(bx * bx + by * by + bz * bz), BACK_FROM_TORSO_CM, BACK_SLACK_CM);
        if (c.anim == ZabrinAnim::IDLE_WAIT) {
            EXPECT_GT(by, BACK_FROM_TORSO_CM - BACK_SLACK_CM) << "behind him (+y), standing";
        }

        // An NPC's rigid forearm turns at the elbow the skinned arm turns at: its
        // transform carries the joint to the skinned elbow's place.
        CBaseMesh base;
        u16 counts[1] = {1}, ids[1] = {1};
        ASSERT_TRUE(base.init(8, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
        CMesh inst(NPC_RIGHT_FOREARM_MESH);
        ASSERT_EQ(inst.init(&base), 0);
        ASSERT_EQ(player->UpdateMesh(&inst, NPC_RIGHT_FOREARM_MESH, 0), 1);
        const MAT& drawn = CAniMgr::pTransformMatrix; // translation in 1/16 of a model unit
        const MAT& elbow = CAniMgr::pBoneMats[BONE_R_FORE]; // in link units, 1/8 of a model unit
        EXPECT_NEAR(drawn.m30 >> 4, elbow.m30 >> 3, 1);
        EXPECT_NEAR(drawn.m31 >> 4, elbow.m31 >> 3, 1);
        EXPECT_NEAR(drawn.m32 >> 4, elbow.m32 >> 3, 1);
        EXPECT_EQ(drawn.m00, elbow.m00 >> 2) << "and turns as the forearm";
        EXPECT_EQ(drawn.m12, elbow.m12 >> 2);
    }
}

namespace {

// Boxes of mesh 0 that make the head: the head itself and the hair over it.
enum { LEFT_HAND_BOX = 13, HEAD_BOX = 16, HAIR_TOP_BOX = 17, HAIR_BACK_BOX = 18 };
// The NPCs' heads ride the same bone and are wider than the hero's by at most
// this much on each side (cm); the check keeps this much room round the hero's.
const double HEAD_ROOM_CM = 3;
// What the right hand holds, from the hand (cm along the blade): the grip's
// end behind the fist to the sword master's longer tip.
const int GRIP_BACK_CM = -9, LONGEST_BLADE_CM = 110, BLADE_STEP_CM = 2;

// A skinned box of mesh 0 as posed, in centimetres: a corner and its three edges.
struct PosedBox {
    double o[3], e[3][3];

    // Whether a point lies inside the box grown by `room` on every side.
    bool Holds(const double (&p)[3], double room) const
    {
        for (const auto& edge : e) {
            const double len2 = edge[0] * edge[0] + edge[1] * edge[1] + edge[2] * edge[2];
            const double len = std::sqrt(len2);
            const double u = ((p[0] - o[0]) * edge[0] + (p[1] - o[1]) * edge[1] + (p[2] - o[2]) * edge[2]) / len;
            if (u < -room || u > len + room)
                return false;
        }
        return true;
    }
};

} // namespace

class HeroClipReach : public HeroSkeletonPose {
protected:
    PosedBox Posed(int box)
    {
        const ANIOBJ_MESHES* body = static_cast<CAniObjSmp*>(obj.get())->GetMesh(0);
        double c[8][3];
        for (int k = 0; k < BOX_VERTICES; ++k) {
            const VEC s = CAniObjSmp::SkinSum(body, box * BOX_VERTICES + k);
            c[k][0] = (s.x >> 17) / (double)MODEL_UNITS_PER_CM;
            c[k][1] = (s.y >> 17) / (double)MODEL_UNITS_PER_CM;
            c[k][2] = (s.z >> 17) / (double)MODEL_UNITS_PER_CM;
        }
        PosedBox b;
        for (int a = 0; a < 3; ++a) {
            b.o[a] = c[0][a];
            for (int edge = 0; edge < 3; ++edge)
                b.e[edge][a] = c[1 << edge][a] - c[0][a];
        }
        return b;
    }

    // What of the hands and the blade lies in the head at the posed frame, or "".
    std::string InTheHead()
    {
        const PosedBox head[] = {Posed(HEAD_BOX), Posed(HAIR_TOP_BOX), Posed(HAIR_BACK_BOX)};
        auto inHead = [&](const double (&p)[3]) {
            for (const PosedBox& h : head)
                if (h.Holds(p, HEAD_ROOM_CM))
                    return true;
            return false;
        };
        for (int box : {(int)LEFT_HAND_BOX, (int)RIGHT_HAND_BOX}) {
            const PosedBox hand = Posed(box);
            for (int k = 0; k < BOX_VERTICES; ++k) {
                double p[3];
                for (int a = 0; a < 3; ++a)
                    p[a] = hand.o[a] + (k & 1 ? hand.e[0][a] : 0) + (k & 2 ? hand.e[1][a] : 0) +
                           (k & 4 ? hand.e[2][a] : 0);
                if (inHead(p))
                    return box == LEFT_HAND_BOX ? "the left hand" : "the right hand";
            }
        }
        MAT hand, tip;
        if (player->GetOrientedPlaceholder(hand, 0, PH_RIGHT_HAND, 8) < 0 ||
            player->GetOrientedPlaceholder(tip, 0, PH_SWORD_TIP, 8) < 0)
            return "no placeholders";
        const double at[3] = {(double)(hand.m30 >> 8), (double)(hand.m31 >> 8), (double)(hand.m32 >> 8)};
        const double to[3] = {(double)(tip.m30 >> 8), (double)(tip.m31 >> 8), (double)(tip.m32 >> 8)};
        const double tipCm = std::sqrt((to[0] - at[0]) * (to[0] - at[0]) + (to[1] - at[1]) * (to[1] - at[1]) +
                                       (to[2] - at[2]) * (to[2] - at[2]));
        for (int cm = GRIP_BACK_CM; cm <= LONGEST_BLADE_CM; cm += BLADE_STEP_CM) {
            double p[3];
            for (int a = 0; a < 3; ++a)
                p[a] = at[a] + (to[a] - at[a]) * cm / tipCm;
            if (inHead(p))
                return "the blade " + std::to_string(cm) + " cm from the hand";
        }
        return "";
    }

};

// Every clip played with a sword or an axe in the hand, the hero's and the
// NPCs' (one figure and one set of clips serve them all), frame by frame.
TEST_F(HeroClipReach, SwordClipsKeepTheHandsAndTheBladeOutOfTheHead)
{
    struct Range { int first, last; const char* what; };
    const Range swordClips[] = {
        {ZabrinAnim::KILLBACK_MC_IDLE, ZabrinAnim::KILL_RIGHT_NPC, "the stealth kills"},
        {ZabrinAnim::ZABRIN_SWORD_ATTACK01, ZabrinAnim::SW_BLOCK, "the guards' blows, the draw and the block"},
        {ZabrinAnim::SW_IDLE, ZabrinAnim::SW_IDLE, "the stance"},
        {ZabrinAnim::AL_SWORD_STEP, ZabrinAnim::AL_SWORD_STEP, "the sword step"},
        {ZabrinAnim::SW_IDLE_TO_SW_AT1, ZabrinAnim::SW_DM3_TO_ON_GR, "the chains, blocks, dodges and hurts"},
        {ZabrinAnim::SW_AT1_TO_SW_IDLE, ZabrinAnim::SW_AT2_TO_SW_IDLE, "back to the stance"},
        {ZabrinAnim::SW_BLOCK_TO_SW_BL3, ZabrinAnim::SW_AT3_BLOCKED_TO_SW_IDLE, "the third block"},
        {ZabrinAnim::SWORD_RUN, ZabrinAnim::SW_RUN_SW_IDLE, "the run, the counters and the kicks"},
        {ZabrinAnim::SW_AT1_TO_SW_AT6, ZabrinAnim::SW_IDLE_DOWN_ATACK_IDLE, "the long chains"},
        {ZabrinAnim::SW_IDLE_TO_BL4, ZabrinAnim::SW_IDLE_DM8, "the fourth block"},
        {ZabrinAnim::AT4_TO_COUNTRED_TO_ONGROUND, ZabrinAnim::BG_AT1_BG_IDLE, "the axe guard"},
        {ZabrinAnim::SW_IDLE_SP_AT_SW_IDLE, ZabrinAnim::SW_IDLE_SP_AT_SW_IDLE, "the special blow"},
        {ZabrinAnim::SW_BL1_UNB_IDLE, ZabrinAnim::UNB_IDLE_TO_UDM03_TO_ONGROUND, "the unbalanced blows"},
        {ZabrinAnim::SWORD_WALK_NPC, ZabrinAnim::COUNTER_A1_TO_SW_BLOCK, "the guards' sword walk"},
        {ZabrinAnim::CGCATCH_TO_CGAT2, ZabrinAnim::CGAT3_TO_CGIDLE, "against the charger"},
        {ZabrinAnim::SW_IDLE_TO_SWAT10, ZabrinAnim::SWAT9_TO_SW_IDLE, "the tenth and ninth blows"},
        {ZabrinAnim::IDLE_TO_KILLBACKMC, ZabrinAnim::KILLBACKNPC_TO_SW_BLOCK, "the kill from behind"},
        {ZabrinAnim::SWBL_EVADEL_SWBL, ZabrinAnim::SWBL12_TO_SWIDLE, "the evades and the master's duel"},
        {ZabrinAnim::SWIDLE_TO_SWPRE01, ZabrinAnim::SGIDLE_SGCOUNTER_SGIDLE, "the master's openings"},
        {ZabrinAnim::SW_IDLE_TO_CHESTGRAB, ZabrinAnim::KNKICK_TO_SW_IDLE, "the grabs and the knee kick"},
        {ZabrinAnim::NPC_WANNAKILL_TO_BLOCK, ZabrinAnim::SW_AT10_TO_SW_IDLE, "the last blows"},
    };
    for (const Range& r : swordClips) {
        SCOPED_TRACE(r.what);
        for (int anim = r.first; anim <= r.last; ++anim) {
            const int frames = obj->GetFrmCount(anim) - 1;
            player->SetAnim(anim, CAniMgr::MODE_FORWARD, 0);
            for (int f = 0; f <= frames; ++f) {
                player->SetFrame(f << CAniMgr::FRAME_SHIFT);
                player->BuildFrame();
                const std::string what = InTheHead();
                EXPECT_EQ(what, "") << "clip " << anim << " frame " << f << " of " << frames;
                if (!what.empty())
                    break;
            }
        }
    }
}

// A guard killed from behind, struck (or held with the blade at his back) and
// then falling on his face: his head only goes down from the blow to the
// ground, never straightening up between the two clips.
TEST_F(HeroClipReach, AGuardKilledFromBehindFallsWithoutStraighteningUp)
{
    const double SLACK_CM = 2;
    struct Case { int first, then; const char* what; };
    const Case cases[] = {
        {ZabrinAnim::KILL_BACK_NPC, ZabrinAnim::KILLBACKNPC_TO_DEAD01, "struck by a stealth kill"},
        {ZabrinAnim::KILLBACK_NPC_IDLE, ZabrinAnim::KILLBACKNPC_TO_DEAD01, "held for the silent kill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double lowest = 1e9;
        for (int anim : {c.first, c.then}) {
            const int frames = obj->GetFrmCount(anim) - 1;
            player->SetAnim(anim, CAniMgr::MODE_FORWARD, 0);
            for (int f = 0; f <= frames; ++f) {
                player->SetFrame(f << CAniMgr::FRAME_SHIFT);
                player->BuildFrame();
                const double head = BoxMiddle(HEAD_BOX).z / (double)MODEL_UNITS_PER_CM;
                EXPECT_LE(head, lowest + SLACK_CM) << "clip " << anim << " frame " << f;
                lowest = std::min(lowest, head);
            }
        }
        EXPECT_LT(lowest, 60) << "he ends on the ground";
    }
}

// A push stopped by a guard who does not give way: the hands press ahead while
// the head stays over the feet, neither leaning into the guard (and his blade)
// nor thrown back, since the push is stopped again each time it ends while the
// stick holds the hero against him.
TEST_F(HeroClipReach, AStoppedPushPressesTheHandsAheadWithTheHeadKeptBack)
{
    const double HEAD_SWAY_CM = 5, PRESS_CM = 20;
    const int frames = obj->GetFrmCount(ZabrinAnim::AL_PUSH_STOPPED) - 1;
    player->SetAnim(ZabrinAnim::AL_PUSH_STOPPED, CAniMgr::MODE_FORWARD, 0);
    double restHead = 0, restHands = 0, furthest = 0;
    for (int f = 0; f <= frames; ++f) {
        player->SetFrame(f << CAniMgr::FRAME_SHIFT);
        player->BuildFrame();
        // Ahead is -y.
        const double head = -BoxMiddle(HEAD_BOX).y / (double)MODEL_UNITS_PER_CM;
        const double hands =
            -(BoxMiddle(LEFT_HAND_BOX).y + BoxMiddle(RIGHT_HAND_BOX).y) / (2.0 * MODEL_UNITS_PER_CM);
        if (f == 0) {
            restHead = head;
            restHands = hands;
        }
        EXPECT_NEAR(head, restHead, HEAD_SWAY_CM) << "frame " << f;
        furthest = std::max(furthest, hands - restHands);
    }
    EXPECT_GT(furthest, PRESS_CM) << "the hands press ahead";
}
