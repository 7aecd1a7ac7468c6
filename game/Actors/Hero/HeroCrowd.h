// What the hero's contact with the crowd asks of the human NPCs beyond the actor
// base: the NPC class answers it and registers itself in g_pHeroCrowd while it
// exists. With nothing registered the hero meets no NPC.
#pragma once

class CActor;

class IHeroCrowd {
public:
    virtual ~IHeroCrowd() {}
    // `CActorHuman::IsInCombat`.
    virtual bool IsInCombat(CActor* npc) = 0;
    // `CActorHuman::IsDying`.
    virtual bool IsDying(CActor* npc) = 0;
    // The NPC's state is `PUSHED_FALL`.
    virtual bool IsPushedFall(CActor* npc) = 0;
    // `CActorHuman::ActionCurious`, `ActionPushFall(dir)`, `ActionThrowDown(dir)`.
    virtual void ActionCurious(CActor* npc) = 0;
    virtual void ActionPushFall(CActor* npc, int dir) = 0;
    virtual void ActionThrowDown(CActor* npc, int dir) = 0;
    // `Level::m_Ysel`, the companion sniper NPC, or null.
    virtual CActor* GetSniper() = 0;
};

extern IHeroCrowd* g_pHeroCrowd;
