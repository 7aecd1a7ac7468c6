// What the climbing tests share: collision boxes of a kind written raw, a beam
// along x, a box taken as the hero's platform, key masks, a frame of the hero's
// input or update alone, and the frame its animation has reached.
#pragma once
#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "HeroWorld.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

namespace hero_climb {

using qvtest::HeroInput;
using qvtest::HeroWorld;
using qvtest::RawBox;
using datakit::Metres;

// A beam 0.4 m wide along x at 2 m, from x = 2 m to 18 m.
inline datakit::CollisionWorldData BeamAlongX()
{
    return qvtest::FloorWith({RawBox(Metres(2), Metres(9.8), Metres(1.9), Metres(18), Metres(10.2), Metres(2),
                                     RIGID_KIND_BEAM)});
}

// The box around a point becomes the hero's platform (its corner where it is now).
inline RigidAABOX* MountOn(HeroWorld& w, int x, int y, int z)
{
    RigidAABOX* box = w.level()->GetRigidWorld()->GetAABox(G3DXVECTOR3(x, y, z));
    w.hero->m_pRigidPlatform = box;
    if (box)
        w.hero->m_vRigidPlatformOldPos = G3DXVECTOR3(box->bb.minX, box->bb.minY, box->bb.minZ);
    return box;
}

inline HeroInput Keys(int held, int pressed = 0)
{
    HeroInput in;
    in.keysCurrent = held;
    in.keysPressed = pressed;
    return in;
}

// Only the hero's input of a frame, without its update.
inline void InputOnly(CActorHero& hero)
{
    cGame* g = g_pGame;
    hero.handleKeys(g->_keysCurrent, g->_keysPressed, g->m_pInputJoystick);
}

// Only the hero's update of a frame, without its input.
inline void UpdateOnly(CActorHero& hero)
{
    hero.Update();
}

// The frame the hero's animation has reached (it falls back when the
// animation starts again).
inline int AnimFrame(const CActorHero& hero)
{
    return hero.m_pAnimation ? hero.m_pAnimation->GetCurrentFrame() : -1;
}

} // namespace hero_climb
