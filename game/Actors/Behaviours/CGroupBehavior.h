// Group formations: several NPCs driven as one unit placed by a group waypoint
// (type 10). The waypoint's links name the spawn waypoints of the members' NPCs,
// its children are the formation slots the members stand on, and a level script
// switches the group's state (action 112). The group recruits the NPCs of its
// members while it is active, gives the lowest free slots to the members that
// have an NPC, walks them there and lets each act (PlayActorBehavior); inactive,
// it hands every NPC back to the default behaviour. The trap wall and the trap
// stones derive from it; the plain group (type 4) has one shared object that
// nothing allocates.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Lib3D/Vector.h"

class Level;
struct WAYPOINT;

// One member position of a group.
struct GROUP_MEMBER {
    // Spawn waypoint of the member's NPC (a link of the group waypoint); -1 none.
    int m_wpSpawnID = -1;
    // Index of the recruited NPC in the level's NPC list; -1 none.
    int m_actorID = -1;
    // Formation slot held (a child of the group waypoint); -1 none.
    int slot = -1;
    // Frames until the member's next action (angry animation or stone).
    int m_timer = 0;
    // Where the NPC stood when it was recruited (cm).
    Vector3d m_ResumePos;
};

class CGroupBehavior : public CBaseBehaviour {
public:
    enum { BEHAVIOUR_TYPE = 4 };
    enum { INACTIVE = 0 };
    // Group kinds (property 0 of the group waypoint).
    enum { KIND_TRAP_WALL = 0, KIND_TRAP_STONES = 1 };
    // Script states of SetNewState beyond the plain ones: the attitude is taken
    // from the standings.
    enum { STATE_STANDING_IN = 256, STATE_STANDING_OUT = 257 };
    // A member within 30 cm of its slot acts (squared cm); ClearFormation without
    // force keeps NPCs within 700 cm of the hero.
    enum { AT_SLOT_D2 = 900, RELEASE_DIST = 700 };
    enum { MAX_FOUND = 10 };
    enum { ERR_WAYPOINT = -1, ERR_ALLOC = -2 };
    // Flags bit of a disabled waypoint.
    enum { WPF_DISABLED = 0x1 };
    static CBaseBehaviour* m_Root;

    Level* pLevel;
    // The subclass's state; INACTIVE 0.
    int m_state;
    // Set when AutoActivate has switched the group on; nothing sets it yet.
    u8 m_active;
    // Frames INACTIVE waits before the formation is released.
    int m_active_counter;
    // Member positions (and formation slot entries).
    int m_size;
    int m_wpID;
    // Group kind, also the standings index.
    int m_type;
    // Written by SetNewState: 0 none, 1 friendly, 2 hostile; nothing reads it.
    int m_attitude;
    // AutoActivate is enabled; nothing enables it.
    u8 m_autoActivate;
    // m_size members, owned.
    GROUP_MEMBER* m_actors;
    // m_size entries: the member holding each slot, -1 when free; owned.
    int* m_formation;

    CGroupBehavior();
    ~CGroupBehavior() override;

    // Null when memory runs out.
    static CGroupBehavior* AllocBehaviour();
    void FreeBehaviour() override;
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }
    static void ClearAll();

    // Sizes the group from group waypoint wpID: its children, a requested size
    // (property 1) and its links, the largest of the three; members 0 .. links-1
    // are bound to the links. 0, ERR_WAYPOINT for a waypoint outside the
    // mission (the group is left empty), or ERR_ALLOC.
    int InitFromWP(int wpID);
    // The group waypoint is not disabled (flags bit 0); false without one.
    bool IsActive();

    // BuildGroup, AutoActivate, UpdateFormation, UpdateBehaviors.
    void Update() override;
    using CBaseBehaviour::RemoveActor;
    // The NPC leaves; its member gives up the NPC and the slot.
    void RemoveActor(int Idx) override;

    virtual void AutoActivate();
    virtual void UpdateBehaviors();
    // The plain group only writes the attitude.
    virtual void SetNewState(int state);
    virtual void UpdateFormation() {}
    virtual void ClearFormation(BOOL force);
    virtual void PlayActorBehavior(int) {}
    virtual void SetSlot(int slot, int actorIndex);
    virtual void ResetSlot(int slot);

    // Recruits the NPCs of the members while the group is active: a member's NPC
    // dying, inactive or missing switches the group off.
    void BuildGroup();
    // Up to MAX_FOUND actors of list `actorType` into `found`, in list order:
    // active, not destroyed, of a kind in `type`, within maxDistance of
    // `position` in the plane and maxZDistance in height, and at most maxAngle
    // off heading `dir`. The count.
    int FindActorsAroundPosition(const Vector3d& position, int dir, int actorType, int type, int maxDistance,
                                 int maxAngle, int maxZDistance, CActor** found);
    // The NPC of member i, or null.
    CActorHuman* MemberNpc(int i);
    // The hero's blow reaches `npc`: a civilian of a trap group switches the
    // group off.
    static void CivilianHit(CActorHuman* npc);

protected:
    // The group waypoint, or null.
    WAYPOINT* GroupWaypoint();
    int NumSlots();
    // The trap kinds' formation: INACTIVE counts m_active_counter down, then
    // releases every NPC each frame; active, each free slot below the waypoint's
    // children goes to the lowest member with an NPC and no slot, except
    // `openSlot`, which stays free (-1: none).
    void FormUp(int openSlot);
    // SetNewState's 256 and 257: the attitude the standings decide.
    void TakeStandingAttitude();
    // Frees the members and the slot table.
    void FreeMembers();
};
