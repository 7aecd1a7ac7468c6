/*
 * Init places the anchor in fixed point and records the shadow height 8 cm above the ground
 * beneath it. Update only counts m_nDisabledTimer down to zero, one per call.
 */
#include "Actors/Entities/CGrapplingPoint.h"

#include "Actors/Entities/MovingEntityLevel.h"

CGrapplingPoint::CGrapplingPoint() : m_nShadowPosZ(0), m_pActor(nullptr), m_nDisabledTimer(0), m_ScriptTriggerId(-1) {}

int CGrapplingPoint::Init(int x, int y, int z)
{
    m_vPos = G3DXVECTOR3(FXFromCm(x), FXFromCm(y), FXFromCm(z));
    m_nShadowPosZ = FXToCm(MovingEntityGroundZ(m_vPos.x, m_vPos.y, m_vPos.z)) + 8;
    m_pActor = nullptr;
    m_nDisabledTimer = 0;
    position.Init(x, y, z);
    return 0;
}

int CGrapplingPoint::Update()
{
    if (m_nDisabledTimer > 0)
        --m_nDisabledTimer;
    return 0;
}
