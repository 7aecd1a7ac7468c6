// The base of the behaviours that steer human NPCs: the list of at most 16 NPCs a
// behaviour drives, the handlers of the NPC's movement events with their
// defaults (the collision-avoidance walk), the doubly linked class lists the
// behaviour objects live in, and the pool disciplines of the behaviour classes.
#pragma once
#include "common/Types.h"

class CActor;
class CActorHuman;
class StoragePack;
struct CollisionPoint;

class CBaseBehaviour {
public:
    enum { MAX_ACTORS = 16, RANDOM_DIST_LIMIT = 350 };
    // Heights handed to the near-fall handler (16.16 metres): just under 5 m falls.
    enum { NEAR_FALL_LIMIT = 0x4FFFF };

    int m_flags;
    CBaseBehaviour* m_Next;
    CBaseBehaviour* m_Prev;
    int m_RandomDistLimit;
    int m_NumActors;
    CActorHuman* m_Actors[MAX_ACTORS];
    u8 m_IsResolvingCollision[MAX_ACTORS];
    u8 m_WasRunning[MAX_ACTORS];
    int m_DestX[MAX_ACTORS], m_DestY[MAX_ACTORS], m_DestZ[MAX_ACTORS];

    CBaseBehaviour();
    virtual ~CBaseBehaviour() {}
    CBaseBehaviour(const CBaseBehaviour&) = delete;
    CBaseBehaviour& operator=(const CBaseBehaviour&) = delete;

    virtual void FreeBehaviour() = 0;
    virtual int ActorReadyForActions(int ActorIdx);
    virtual int StateFinishedCallback() { return 0; }
    virtual int GetBehaviourType() = 0;
    virtual void HandleLevelCollision(int EvSrcIdx, int X, int Y);
    virtual void HandleActorCollision(int EvSrcIdx, CActor* ColAct);
    virtual void HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir);
    virtual void HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir);
    virtual void HandleWallHang(int) {}
    virtual void HandleNearFallEvent(int EvSrcIdx, int DeltaZ);
    virtual void HandleStuckEvent(int) {}
    virtual void ScriptHintFall() {}
    virtual void ScriptHintJump() {}
    virtual bool IsActorPushable(int) { return false; }
    virtual bool IsActorCollidable(int) { return true; }
    virtual void Init();
    virtual void CleanUp();
    virtual void Update();
    virtual void Draw() {}
    // The behaviour's block of the NPC's checkpoint record: only the default
    // behaviour writes one (the NPC writes the type byte first). LoadBehaviour
    // returns 0, or -1 for a block that holds what the behaviour cannot take.
    virtual bool SaveBehaviour(StoragePack*) { return true; }
    virtual int LoadBehaviour(StoragePack*) { return 0; }
    virtual bool AddActor(CActorHuman* Act);
    virtual void RemoveActor(int Idx);
    virtual void DieActorCallback() {}

    void RemoveActor(CActorHuman* Act);
    int GetNumActiors() const { return m_NumActors; }
    CActorHuman* GetActor(int Idx) const;
    int GetActorIdx(CActorHuman* Act) const;
    // Ends the slot's avoidance walk at once and leaves the NPC idle.
    void CancelColAvoid(int ActorIdx);
    // Whether an NPC may drop down after the hero: the hero stands on the ground
    // and is neither in the air, on a wall, hanging nor dying.
    static bool ShouldTestForJumpFall();

    // ---- class lists: walked from the head along m_Prev, newest first ----
    static void AddToList(CBaseBehaviour** Root, CBaseBehaviour* Ref);
    static void RemoveFromList(CBaseBehaviour** Root, CBaseBehaviour* Ref);
    static void RemoveFromList(CBaseBehaviour** Root);
    // Update / Draw of every object of a list; the successor is read before each
    // call, so an object that frees itself does not end the walk.
    static void UpdateList(CBaseBehaviour* Root);
    static void DrawList(CBaseBehaviour* Root);
    // Cleans up and deletes every object of the list; the head becomes null.
    static void ClearList(CBaseBehaviour** Root);

    // ---- pool disciplines ----
    // Per NPC or per group: the head of the free list, else a new object; pushed
    // at the head of the active list and initialised. Null when memory runs out.
    template <class T> static T* AllocPooled(CBaseBehaviour** Root, CBaseBehaviour** FreeRoot)
    {
        CBaseBehaviour* b = *FreeRoot;
        if (b)
            RemoveFromList(FreeRoot, b);
        else
            b = new T();
        if (!b)
            return nullptr;
        AddToList(Root, b);
        b->Init();
        return static_cast<T*>(b);
    }
    // One shared object: made and initialised on first use; `reinit` initialises
    // it on every allocation.
    template <class T> static T* AllocShared(CBaseBehaviour** Root, bool reinit)
    {
        if (*Root) {
            if (reinit)
                (*Root)->Init();
            return static_cast<T*>(*Root);
        }
        CBaseBehaviour* b = new T();
        if (!b)
            return nullptr;
        AddToList(Root, b);
        b->Init();
        return static_cast<T*>(b);
    }
    // Per NPC: cleaned up and moved from the active to the free list.
    void FreeToPool(CBaseBehaviour** Root, CBaseBehaviour** FreeRoot);
};
