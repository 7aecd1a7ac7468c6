// A scripted timed explosion: a ball falls from the sky onto a point during the
// last 30 % of its timer and explodes there, hurting the hero and the NPCs
// around it. The level keeps three; not an actor and not saved.
#pragma once
#include "common/Types.h"
#include "Lib3D/Vector.h"

class CLib3D;
class IActorLevel;
class StaticSceneObject;

class CFireball {
public:
    enum { OBJ_BALL = 52, OBJ_EXPLOSION = 29, EXPLOSION_SCALE = 512, OBJECT_FLAG = 64 };
    enum { SND_FALL = 154, SND_EXPLODE = 155 };
    // The ball shows in the last 30 % of the timer, falling from 10 m.
    enum { VISIBLE_PERCENT = 70, FALL_HEIGHT = 1000, GROUND_PROBE = 5000, TARGET_ABOVE_GROUND = 10 };
    // Height window of the hit (cm, explosion z against the victim's feet).
    enum { HIT_ABOVE = 90, HIT_BELOW = 270, DAMAGE_BONUS = 100 };
    enum { ERR_ALLOC = -1, ERR_LOAD = -2 };

    StaticSceneObject* m_explosionAnimation;
    StaticSceneObject* m_ballAnimation;
    int m_timer;
    int m_initialTimer;
    int m_maxDamage;
    int m_damageRadius;
    int m_targetZ;
    u8 m_isUsed;
    Vector3d position;
    IActorLevel* pLevel;
    int m_InstanceID;

    explicit CFireball(int InstanceID);
    ~CFireball();
    CFireball(const CFireball&) = delete;
    CFireball& operator=(const CFireball&) = delete;

    int InitAnimations();
    int Init(int posX, int posY, int timer, int maxDmg, int dmgRadius);
    int Update();
    int Render(CLib3D* lib);
    void RenderShadow(CLib3D* lib);

    // What an explosion at distance d (cm, horizontal) does: min(max, max (r - d +
    // 100) / r) inside the radius, else 0.
    static int DamageAt(int maxDamage, int radius, int dx, int dy);

private:
    void Explode();
};
