// The carrying tests' world: the hero in a level whose model has the hand, torch,
// lift and push placeholders, whose crate-idle animation swings the body about
// the vertical axis (so that the hand's placeholder travels with the frames),
// with crates and boxes as level objects followed by the level's pools.
#pragma once
#include <array>
#include <cmath>
#include <vector>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "HeroSkeleton.h"
#include "HeroWorld.h"
#include "Level/Level.h"

namespace qvtest {

// Placeholders of the carrying model (cm in the hero's frame, facing -y).
struct CarryPlaceholder {
    int16_t x, y, z;
};
// 1 the hand, 2 the torch hand, 3 the lift point, 4 the push point on the floor
// 129 cm ahead, 13 the lift point of a box from the top of a stack.
const CarryPlaceholder CARRY_PLACEHOLDERS[] = {{0, 0, 0},   {0, -40, 100}, {20, -30, 120}, {0, -55, 70},
                                               {0, -129, 0}, {0, 0, 0},    {0, 0, 0},      {0, 0, 0},
                                               {0, 0, 0},   {0, 0, 0},    {0, 0, 0},      {0, 0, 0},
                                               {0, 0, 0},   {0, -60, 150}};
enum { CARRY_PH_COUNT = sizeof(CARRY_PLACEHOLDERS) / sizeof(CARRY_PLACEHOLDERS[0]) };
// The crate-idle animation turns the body by this much per clip frame (degrees).
const double CARRY_SWING_DEGREES = 4.0;
enum { CARRY_SWING_ANIM = 124 };

// Library id of the crate model: a cube of 1 m standing on its base.
enum { CARRY_CRATE_OBJECT = 620, CARRY_CRATE_HALF_CM = 50 };

// The fixture's floor with one solid box (corners in 16.16 metres), its six
// sides' collision codes as given.
inline datakit::CollisionWorldData FloorWithBox(int minX, int maxX, int minY, int maxY, int minZ, int maxZ,
                                               std::array<int8_t, 6> codes = {0, 0, 0, 0, 0, 0})
{
    datakit::CollisionBox b;
    b.minX = minX;
    b.maxX = maxX;
    b.minY = minY;
    b.maxY = maxY;
    b.minZ = minZ;
    b.maxZ = maxZ;
    b.codes = codes;
    return FloorWith({b});
}

inline datakit::LibraryObject CarryHeroModel()
{
    datakit::SkelObject o = datakit::BuildHeroModel();
    datakit::SkelMesh& skin = o.meshes[0];
    skin.oph.clear();
    skin.uph.clear();
    for (const CarryPlaceholder& c : CARRY_PLACEHOLDERS) {
        datakit::Placeholder p;
        p.bone = datakit::BONE_BASE;
        p.v[0] = c.x;
        p.v[1] = c.y;
        p.v[2] = c.z;
        skin.oph.push_back(p);
        skin.uph.push_back(p);
    }
    datakit::SkelAnimation& swing = o.animations[CARRY_SWING_ANIM];
    for (size_t f = 0; f < swing.frames.size(); ++f) {
        const double half = CARRY_SWING_DEGREES * (double)f * M_PI / 360.0;
        datakit::BoneKey k;
        k.q[2] = (int16_t)std::lround(std::sin(half) * 4096.0);
        k.q[3] = (int16_t)std::lround(std::cos(half) * 4096.0);
        swing.frames[f][datakit::BONE_BASE - 1] = k; // the bone that carries the placeholders
    }
    return {datakit::HERO_OBJECT_ID, datakit::WriteSkeletalObject(o)};
}

// A cube of side 2 * half (cm) standing on its base.
inline datakit::LibraryObject CarryCube(uint16_t id, int half)
{
    datakit::MorphObject o;
    datakit::MorphMesh m;
    m.nv = 8;
    m.flags = 3;
    datakit::MorphFace a, b;
    a.v1 = 0; a.v2 = 1; a.v3 = 2;
    b.v1 = 4; b.v2 = 5; b.v3 = 6;
    m.faces = {a, b};
    o.meshes.push_back(m);
    datakit::MorphAnimation an;
    const int16_t h = (int16_t)half, t = (int16_t)(2 * half);
    an.frames.push_back({0, 0, 0, (int16_t)-h, (int16_t)-h, 0, h, (int16_t)-h, 0, h, h, 0, (int16_t)-h, h, 0,
                         (int16_t)-h, (int16_t)-h, t, h, (int16_t)-h, t, h, h, t, (int16_t)-h, h, t});
    o.animations.push_back(an);
    return {id, datakit::WriteMorphObject(o)};
}

struct CarryObject {
    int kind;       // level-object kind
    int x, y, z;    // cm
};

// The hero world with the carrying model and crate, and level objects `objects`
// (in order, active, with their boxes in the world) followed by the pools.
class CarryWorld : public HeroWorld {
public:
    explicit CarryWorld(const std::vector<CarryObject>& objects = {},
                        const datakit::CollisionWorldData& world = LevelWorldMission::FloorWorld())
        : HeroWorld(world, {CarryHeroModel(), CarryCube(CARRY_CRATE_OBJECT, CARRY_CRATE_HALF_CM)})
    {
        if (!HeroWorld::ok())
            return;
        Level* lvl = level();
        CActor** old = lvl->actors[ACTOR_TYPE_LEVEL_OBJECT];
        for (int i = 0; old && i < lvl->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
            delete old[i];
        delete[] old;
        const int n = (int)objects.size();
        lvl->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[n + NUM_POOL_OBJECTS]();
        lvl->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = n + NUM_POOL_OBJECTS;
        for (int i = 0; i < n; ++i) {
            LevelObject* o = new LevelObject();
            lvl->actors[ACTOR_TYPE_LEVEL_OBJECT][i] = o;
            o->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
            o->SetActorId(i);
            const CarryObject& c = objects[(size_t)i];
            if (o->Init(c.x, c.y, c.z, CARRY_CRATE_OBJECT, 0, 0, c.kind, 0, -1) != 0)
                return;
            o->addActorFlag(ACTOR_FLAG_ACTIVE);
        }
        if (lvl->InitLevelObjectPools(n) != 0)
            return;
        for (int i = n; i < n + NUM_POOL_OBJECTS; ++i)
            lvl->actors[ACTOR_TYPE_LEVEL_OBJECT][i]->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        m_carryOk = true;
    }

    bool ok() const { return HeroWorld::ok() && m_carryOk; }

    LevelObject* Object(int index)
    {
        return static_cast<LevelObject*>(level()->GetActor(ACTOR_TYPE_LEVEL_OBJECT, index));
    }
    LevelObject* Torch(int k) { return Object(level()->m_torches_index_0 + k); }

    // The torch `k` of the pool in the torch hand, taken at frame `taken`.
    void HoldTorch(int k, int taken)
    {
        hero->m_targetActor = hero->m_attachedObject = Torch(k);
        hero->m_attachedObjectPH = 2;
        hero->m_torchPickupFrame = taken;
    }

    // The hero in `state` playing `anim` from its start.
    void Enter(ZabrinState::_enum state, int anim)
    {
        hero->SetAnim(anim, CActor::ANIM_MODE);
        hero->m_state = state;
    }

    void SetFrameCounter(int frame) { game()->_nFrameCounter = frame; }

private:
    bool m_carryOk = false;
};

// Centimetres of a 16.16 length.
inline int Cm(int m16)
{
    return (int)(((long long)m16 * 100) >> 16);
}

} // namespace qvtest
