// The sample human model as the player poses it: the hand placeholders, the
// skinned hands and the NPCs' rigid pieces stay together through the clips,
// although skinning, rigid meshes and placeholder queries read a bone's
// translation at different scales.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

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
