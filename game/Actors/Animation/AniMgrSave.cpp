// The player's 13-byte checkpoint record.
#include "Actors/Animation/AniMgr.h"

#include "Actors/Animation/AniObj.h"
#include "Storage/StoragePack.h"

void CAniMgr::SaveAnimState(StoragePack* pack)
{
    if (!pack)
        return;
    pack->WriteS16(m_crtAni1);
    pack->WriteS16(m_crtAni2);
    pack->WriteS16((s16)(m_crtFrame1 >> FRAME_SHIFT));
    pack->WriteS16((s16)(m_crtFrame2 >> FRAME_SHIFT));
    pack->WriteS16(m_interpStepT);
    pack->WriteU16((u16)((m_mode & 0xFFF) | (m_state << 12)));
    pack->WriteU8(m_bMakeStatic);
}

void CAniMgr::LoadAnimState(StoragePack* pack)
{
    if (!pack)
        return;
    int ani1 = pack->ReadS16();
    int ani2 = pack->ReadS16();
    int frame1 = pack->ReadS16() << FRAME_SHIFT;
    int frame2 = pack->ReadS16() << FRAME_SHIFT;
    int step = pack->ReadS16();
    const u16 modeState = pack->ReadU16();
    m_bMakeStatic = pack->ReadU8();

    // A record from another object (or a damaged one) must not name an
    // animation the object lacks or a position past its last frame.
    const int na = GetAniObj() ? GetAniObj()->GetAniCount() : 0;
    if (ani1 < -1 || ani1 >= na)
        ani1 = -1;
    if (ani2 < -1 || ani2 >= na)
        ani2 = ani1;
    const int last1 = GetFramesCount(ani1), last2 = GetFramesCount(ani2);
    if (frame1 < 0 || frame1 > last1)
        frame1 = frame1 < 0 ? 0 : last1;
    if (frame2 > last2)
        frame2 = last2;
    if (frame2 < 0)
        frame2 = -FRAME_ONE; // "no second position", as after SetAnim
    if (step < 0 || step > FRAME_ONE)
        step = 0;
    m_crtAni1 = (s16)ani1;
    m_crtAni2 = (s16)ani2;
    m_crtFrame1 = frame1;
    m_crtFrame2 = frame2;
    m_interpStepT = (s16)step;
    m_mode = (s16)(modeState & 0xFFF);
    m_state = (s16)(modeState >> 12);
}
