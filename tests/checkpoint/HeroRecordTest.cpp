// The hero's checkpoint record on its own: the saved count of carried-object
// slots, health as a share of the profile's maximum, the platform found again by its bounds, the appearance's mesh range,
// the rope links, and the stand-by grappling point restored as data only.
#include <gtest/gtest.h>

#include "Actors/Clothes.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CheckpointWorld.h"
#include "Game.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StoragePack.h"

using namespace qvtest;

namespace {

// One record written and read back through a pack of its own.
class Record {
public:
    void Save(CActorHero* hero)
    {
        m_pack.Reset();
        hero->SaveHero(&m_pack);
        m_pack.WriteU8(0); // the coder holds the last byte back
        m_size = m_pack.Size();
    }
    int Load(CActorHero* hero)
    {
        m_pack.Reset();
        m_pack.SetStoredSize(m_size);
        return hero->LoadHero(&m_pack);
    }
    int Size() const { return m_size; }

private:
    u8 m_bytes[4096] = {};
    StoragePack m_pack{m_bytes, (int)sizeof(m_bytes)};
    int m_size = 0;
};

} // namespace

TEST(HeroRecord, TheSavedSlotCountBecomesTheHerosCount)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    ASSERT_EQ(h->m_nbActorObjects, CActorHero::HERO_OBJECT_SLOTS);
    for (int i = 0; i < CActorHero::HERO_OBJECT_SLOTS; ++i)
        h->m_actorObjectsPH[i] = 10 + i;
    Record all;
    all.Save(h);
    for (int i = 0; i < CActorHero::HERO_OBJECT_SLOTS; ++i)
        h->m_actorObjectsPH[i] = -1;
    ASSERT_EQ(all.Load(h), 0);
    ASSERT_EQ(h->m_nbActorObjects, CActorHero::HERO_OBJECT_SLOTS);
    for (int i = 0; i < CActorHero::HERO_OBJECT_SLOTS; ++i)
        EXPECT_EQ(h->m_actorObjectsPH[i], 10 + i) << i;

    // A record of three slots: the slots in use end there and the rest of the
    // record is read in step; the objects past them wait in their slots.
    ASSERT_EQ(h->InitActorObject(LW_BAKED, 5, -1), 0);
    h->m_nbActorObjects = 3;
    h->m_nrFramesWalking = 77;
    Record three;
    three.Save(h);
    h->m_nbActorObjects = CActorHero::HERO_OBJECT_SLOTS;
    h->m_nrFramesWalking = 0;
    ASSERT_EQ(three.Load(h), 0);
    EXPECT_EQ(h->m_nbActorObjects, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h->m_actorObjectsPH[i], 10 + i) << i;
    EXPECT_EQ(h->m_nrFramesWalking, 77u);
    EXPECT_FALSE(h->HasSwordOut()) << "no sword slot in use";
    // It is saved again as three, and a record of all seven takes them up again.
    Record again;
    again.Save(h);
    EXPECT_EQ(again.Size(), three.Size());
    CActor* carried = h->m_actorObjects[5];
    ASSERT_NE(carried, nullptr);
    ASSERT_EQ(all.Load(h), 0);
    EXPECT_EQ(h->m_nbActorObjects, CActorHero::HERO_OBJECT_SLOTS);
    EXPECT_EQ(h->m_actorObjects[5], carried);
    EXPECT_EQ(h->m_actorObjectsPH[5], 15);
}

TEST(HeroRecord, HealthComesBackAsTheSameShareOfTheNewMaximum)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    CPlayerProfile* profile = w.game->m_pPlayerProfile;
    profile->m_nMaxHealthSlots = 5; // 300 at 60 a slot
    w.hero->SetHealthPoints(150);
    Record r;
    r.Save(w.hero);
    profile->m_nMaxHealthSlots = 7; // 420
    ASSERT_EQ(r.Load(w.hero), 0);
    EXPECT_EQ(w.hero->GetHealthPoints(), 210);
}

TEST(HeroRecord, PlatformIsFoundAgainByItsBounds)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    const G3DXVECTOR3 inside(BOX_X * 65536 / 100, BOX_Y * 65536 / 100, BOX_Z * 65536 / 100);
    RigidAABOX* box = w.level->pRigidWorld->GetAABox(inside);
    ASSERT_NE(box, nullptr);
    Record none;
    none.Save(w.hero);
    w.hero->m_pRigidPlatform = box;
    w.hero->m_vRigidPlatformOldPos = G3DXVECTOR3(1, 2, 3);
    Record on;
    on.Save(w.hero);
    EXPECT_GT(on.Size(), none.Size());

    w.hero->m_pRigidPlatform = nullptr;
    ASSERT_EQ(on.Load(w.hero), 0);
    EXPECT_EQ(w.hero->m_pRigidPlatform, box);
    EXPECT_EQ(w.hero->m_vRigidPlatformOldPos.z, 3);
    ASSERT_EQ(none.Load(w.hero), 0);
    EXPECT_EQ(w.hero->m_pRigidPlatform, nullptr);

    // A platform that is gone leaves the hero without one.
    w.hero->m_pRigidPlatform = box;
    on.Save(w.hero);
    box->bb.maxZ += 1;
    ASSERT_EQ(on.Load(w.hero), 0);
    EXPECT_EQ(w.hero->m_pRigidPlatform, nullptr);
}

TEST(HeroRecord, AppearanceRebuildsTheShownMeshes)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    Record r;
    w.hero->m_appearence = CLOTHES_MONK;
    r.Save(w.hero);
    w.hero->m_appearence = 0;
    ASSERT_EQ(r.Load(w.hero), 0);
    const APPEARENCE& monk = g_clothes_table[CLOTHES_MONK];
    EXPECT_EQ(w.hero->m_appearence, CLOTHES_MONK);
    EXPECT_EQ(w.hero->m_startMesh, monk.mesh_start);
    EXPECT_EQ(w.hero->m_endMesh, monk.mesh_start + monk.mesh_num);

    w.hero->m_appearence = CLOTHES_ZABRIN;
    r.Save(w.hero);
    ASSERT_EQ(r.Load(w.hero), 0);
    EXPECT_EQ(w.hero->m_startMesh, g_clothes_table[CLOTHES_ZABRIN].mesh_start);
    EXPECT_EQ(w.hero->m_endMesh, 1);
}

TEST(HeroRecord, RopeLinksAndTheStandByPoint)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    Level* level = w.level;
    CRope* rope = new CRope();
    rope->SetActorType(ACTOR_TYPE_ROPE);
    rope->SetActorId(0);
    level->actors[ACTOR_TYPE_ROPE] = new CActor*[1]{rope};
    level->nb_of_actors[ACTOR_TYPE_ROPE] = 1;

    // On its own rope (none here): the flag is 0 and the rope comes back as the hook.
    Record own;
    w.hero->m_pRope = w.hero->m_pGrapplingHook;
    own.Save(w.hero);
    w.hero->m_pRope = rope;
    ASSERT_EQ(own.Load(w.hero), 0);
    EXPECT_EQ(w.hero->m_pRope, w.hero->m_pGrapplingHook);

    // On a level rope: named by reference.
    Record onRope;
    w.hero->m_pRope = rope;
    w.hero->m_NextGP = &w.hero->m_TempGP;
    w.hero->m_TempGP.m_vPos = G3DXVECTOR3(11, 22, 33);
    w.hero->m_TempGP.m_nShadowPosZ = 44;
    w.hero->m_TempGP.m_nDisabledTimer = 5;
    w.hero->m_TempGP.m_ScriptTriggerId = 6;
    w.hero->m_TempGP.m_pActor = w.hero;
    onRope.Save(w.hero);

    w.hero->m_pRope = nullptr;
    w.hero->m_NextGP = nullptr;
    w.hero->m_TempGP.m_vPos = G3DXVECTOR3(0, 0, 0);
    w.hero->m_TempGP.m_nShadowPosZ = w.hero->m_TempGP.m_nDisabledTimer = w.hero->m_TempGP.m_ScriptTriggerId = 0;
    const int type = w.hero->m_TempGP.GetActorType();
    ASSERT_EQ(onRope.Load(w.hero), 0);
    EXPECT_EQ(w.hero->m_pRope, rope);
    EXPECT_EQ(w.hero->m_NextGP, &w.hero->m_TempGP);
    EXPECT_EQ(w.hero->m_TempGP.m_vPos.y, 22);
    EXPECT_EQ(w.hero->m_TempGP.m_nShadowPosZ, 44);
    EXPECT_EQ(w.hero->m_TempGP.m_nDisabledTimer, 5);
    EXPECT_EQ(w.hero->m_TempGP.m_ScriptTriggerId, 6);
    // Identity and links are the running object's own, never the file's.
    EXPECT_EQ(w.hero->m_TempGP.GetActorType(), type);
    EXPECT_EQ(w.hero->m_TempGP.m_pActor, w.hero);
}

TEST(HeroRecord, ReferencesOfTheWrongClassAreRefused)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    Level* level = w.level;
    CRope* rope = new CRope();
    rope->SetActorType(ACTOR_TYPE_ROPE);
    level->actors[ACTOR_TYPE_ROPE] = new CActor*[1]{rope};
    level->nb_of_actors[ACTOR_TYPE_ROPE] = 1;
    w.hero->m_pRope = rope;
    Record r;
    r.Save(w.hero);
    // The rope's slot now holds an actor of another class: taking it as a rope
    // would confuse the types.
    LevelObject* other = new LevelObject();
    other->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
    level->actors[ACTOR_TYPE_ROPE][0] = other;
    delete rope;
    EXPECT_EQ(r.Load(w.hero), -1);
    EXPECT_EQ(w.hero->m_pRope, nullptr);
}
