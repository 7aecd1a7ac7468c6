// CActorHuman: construction, the reset for (re)use, kinds and appearances from
// the spawning waypoint, carried objects, the tuning rows and the animation remap.
#include "Actors/Human/CActorHuman.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Clothes.h"
#include "Actors/Human/HumanDamage.h"
#include "Game.h"
#include "Level/Level.h"

// The human damage handler starts out null.
IHumanDamage* g_pHumanDamage = nullptr;

namespace {
// Carried objects: object ids of the library and the slots and placeholders.
enum { OBJ_SWORD = 17, OBJ_CROSSBOW = 42, OBJ_AXE = 60, OBJ_SWORDMASTER_SWORD = 71, OBJ_SHIELD = 79 };
enum { SLOT_AXE = 1, SLOT_SHIELD = 2, PH_CROSSBOW = 5, PH_AXE = 1, PH_SHIELD = 2 };
enum { HUMAN_MODEL = 0 };
// Maximum health of the kinds without a tuning row.
enum { HP_CIVILIAN = 1, HP_AXE = 300, HP_CHARGER = 600, HP_SNIPER = 1 };
// Flag bits `init` clears.
const u32 INIT_CLEARED_FLAGS = ACTOR_FLAG_NOT_PUSHABLE | ACTOR_FLAG_BLOCKS_HERO_PUSH | ACTOR_FLAG_NO_DAMAGE |
                               ACTOR_FLAG_NO_GRAB | ACTOR_FLAG_SILENT_KILL_TARGET | ACTOR_FLAG_SLEEPY |
                               ACTOR_FLAG_EX_ARCHER | ACTOR_FLAG_MARKED;
// Animations of the remap.
enum { A_IDLE = 1, A_WALK = 3, A_RUN = 5, A_GUARD = 101, A_COMBAT_IDLE = 105, A_SWORD_RUN = 224,
       A_SWORD_WALK = 301, A_SHIELD_IDLE = 432, A_SHIELD_WALK = 389, A_HOLD_FIRST_A = 40, A_HOLD_FIRST_B = 41 };
} // namespace

// SetTypeAndAppearence and GetGuardInfo index this table by m_category; swordmasters always use
// row SWORDMASTER_ROW.
const GUARD_INFO CActorHuman::s_guard_info_table[GUARD_CATEGORIES] = {
    {100, 0, 0, 1000, {1, 0, 0, 0}, {10, 1000, 0, 0}},
    {150, 0, 100, 700, {1, 1, 0, 0}, {10, 1000, 0, 0}},
    {200, 100, 200, 400, {2, 2, 0, 0}, {10, 0, 0, 0}},
    {300, 300, 1000, 100, {1, 2, 2, 0}, {10, 0, 25, 25}},
    {100, 0, 4, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
};

// Only row 0 holds values. Archers and grenadiers take their health from it. GetGuardInfo returns
// a row of this table for any kind other than guard, shield or swordmaster, so a nonzero category
// there gives an all-zero row.
const GUARD_INFO CActorHuman::s_archer_info_table[GUARD_CATEGORIES] = {
    {25, 0, 0, 1000, {1, 0, 0, 0}, {10, 0, 0, 0}},
    {0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
};

// Clothes for guards and shield NPCs, indexed by the waypoint appearance 0 to 9.
const int CActorHuman::guard_clothes[10] = {1, 2, 15, 16, 17, 30, 29, 31, 33, 34};
const int CActorHuman::archer_clothes[2] = {18, 18};
// Clothes for civilians, axe and charger NPCs, indexed by the waypoint appearance 0 to 32.
const int CActorHuman::npc_clothes[33] = {3,  4,  5,  6,  7,  30, 8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 20,
                                          21, 22, 23, 24, 25, 26, 27, 28, 32, 31, 1,  2,  18, 35, 36, 37};

CActorHuman::CActorHuman()
    : m_script(nullptr), crtAction(0), crtTime(0), maxTime(-1), m_move_type(0), frames2Wait(0),
      IsInGroupBehavior(0), m_EnGardeTimer(0), m_nextHitAnim(-1), m_PrepareToHitTimer(0), m_throw_executed(0),
      m_target_actor(nullptr), m_WalkLocked(0), m_UseGroundCollision(1), m_UseActorsCollision(1),
      m_UseLevelCollision(1), m_UseHeroCollision(1), m_targetX(0), m_targetY(0), m_targetZ(0), m_wall_run_max_z(0),
      m_ai_state(0), m_state(HumanState::NONE), m_prev_state(HumanState::NONE), m_CombatFallEnded(0),
      m_FallStartZ(0), m_pTempEdgeGrabed(nullptr), m_ladder_box(nullptr), m_CurrentBehaviour(nullptr),
      HeroPushStartTimer(0), HeroPushDir(0), FallWaitTimer(0), FallSpeed(0), IsGHookFall(0), SelfEquilibrium(1000),
      HeroPushTotalDist(0), m_category(0), m_attackCounter(0), m_timerUnbalanced(0), m_nDetachedAxe(0),
      m_hurtFrame(0), targetDist(INT_MAX), targetWP(nullptr), m_runningToSafety(0), m_last_hero_state(0),
      m_IsSCared(0), m_stance(E_Stance::STANCE_NORMAL), m_curious_timer(0), m_StuckTestCnt(0),
      m_ScriptSelBehaviour(0), m_isCombatOnSight(0), m_CanTriggerAllarm(1), m_AreaBound(nullptr),
      m_ScriptOnSight(-1), m_AgressionLevel(0), m_AgressionTimer(0), m_IgnoreAlarm(0), m_OrgType(0),
      m_OrgAppearence(0), m_activateScriptPercentage(-1), m_IsVisible(0), m_isFrustrumVisible(0), m_AnimStack(),
      m_AnimStackSize(0), m_IsOnBeam(0), m_AngleToHero(-10000), m_bCanBeShot(false), m_HasLastValidAreaPos(false)
{
    // The body gives a new NPC kind 1 and no actor script until SetTypeAndAppearence assigns its
    // real kind.
    type = 1;
    m_actorType = 1;
    m_actorScript = -1;
    RegisterSeams();
}

CActorHuman::~CActorHuman()
{
    // A behaviour that still lists this NPC must not keep a pointer to it.
    if (m_CurrentBehaviour)
        m_CurrentBehaviour->RemoveActor(this);
}

Level* CActorHuman::TheLevel()
{
    // Null when no game exists; callers here treat a null level as nothing to do.
    return g_pGame ? g_pGame->pLevel : nullptr;
}

CActorHero* CActorHuman::TheHero()
{
    Level* level = TheLevel();
    return level ? level->HeroActor() : nullptr;
}

// The arguments are ignored. Only the flag bits in INIT_CLEARED_FLAGS are cleared; other flags
// survive, and the checkpoint load puts the saved flag word back after this. The scale 32 is the
// value DrawDizzy treats as full size.
int CActorHuman::init(int, int, int)
{
    m_ai_state = 0;
    SetAnim(A_IDLE, ANIM_LOOP);
    m_move_type = 0;
    IsInGroupBehavior = 0;
    m_last_hero_state = -1;
    m_stance = E_Stance::STANCE_NORMAL;
    m_curious_timer = 0;
    ResetIcon();
    m_nScale = 32;
    m_canBeQuorvanated = 0;
    m_actorScript = -1;
    m_ScriptSelBehaviour = 0;
    m_isCombatOnSight = 0;
    m_CanTriggerAllarm = 1;
    m_AreaBound = nullptr;
    m_HasLastValidAreaPos = false;
    m_ScriptOnSight = -1;
    m_IgnoreAlarm = 0;
    m_WalkLocked = 0;
    m_AgressionLevel = 0;
    m_AgressionTimer = 0;
    m_IsOnBeam = 0;
    m_activateScriptPercentage = -1;
    clearActorFlag(INIT_CLEARED_FLAGS);
    m_throw_executed = 0;
    m_target_actor = nullptr;
    m_AnimStackSize = 0;
    return 0;
}

const GUARD_INFO* CActorHuman::GetGuardInfo(int _category)
{
    // A negative argument means the NPC's own category. Categories at or above GUARD_CATEGORIES,
    // or below 0, fall back to row 0. For example, category 7 reads row 0.
    int c = _category < 0 ? m_category : _category;
    if (c >= GUARD_CATEGORIES)
        c = 0;
    if (IsOneOfTypes(NPC_KIND_SWORDMASTER))
        return &s_guard_info_table[SWORDMASTER_ROW];
    if (IsOneOfTypes(NPC_KIND_GUARD | NPC_KIND_SHIELD))
        return &s_guard_info_table[c < 0 ? 0 : c];
    return &s_archer_info_table[c < 0 ? 0 : c];
}

// The original type and appearance are kept for the checkpoint record. Returns -1 for an unknown
// waypoint type, a negative code from model loading or object attaching, and 0 otherwise. An
// appearance outside a kind's table leaves m_appearence at 0.
int CActorHuman::SetTypeAndAppearence(int _wp_type, int _appearence)
{
    m_OrgType = _wp_type;
    m_OrgAppearence = _appearence;
    m_appearence = 0;
    // init runs before the kind is chosen, so a rejected type has already reset the NPC but keeps
    // its previous m_actorType.
    init(0, 0, 0);

    // Unsigned comparison: a negative index is out of range.
    const unsigned a = (unsigned)_appearence;
    int kind, maxHealth;
    switch (_wp_type) {
    case WP_GUARD:
        kind = NPC_KIND_GUARD;
        if (a <= 9)
            m_appearence = guard_clothes[a];
        // Indices 4, 6 and 9 are category 3, 5, 7 and 8 category 0; any other
        // index (out of the table) is category 0.
        m_category = a == 4 || a == 6 || a == 9 ? 3 : (a <= 3 ? (int)a : 0);
        maxHealth = s_guard_info_table[m_category].m_max_health_points;
        break;
    case WP_CIVILIAN:
    case WP_CIVILIAN2:
        kind = _wp_type == WP_CIVILIAN ? NPC_KIND_CIVILIAN : NPC_KIND_CIVILIAN2;
        if (a <= 32)
            m_appearence = npc_clothes[a];
        m_category = 0;
        maxHealth = HP_CIVILIAN;
        break;
    case WP_ARCHER:
        kind = NPC_KIND_ARCHER;
        if (a <= 1)
            m_appearence = CLOTHES_ARCHER;
        m_category = 0;
        maxHealth = s_archer_info_table[0].m_max_health_points;
        break;
    case WP_AXE:
    case WP_CHARGER:
        kind = _wp_type == WP_AXE ? NPC_KIND_AXE : NPC_KIND_CHARGER;
        if (a <= 32)
            m_appearence = npc_clothes[a];
        m_category = 0;
        maxHealth = _wp_type == WP_AXE ? HP_AXE : HP_CHARGER;
        break;
    case WP_SHIELD:
        kind = NPC_KIND_SHIELD;
        if (a <= 9)
            m_appearence = guard_clothes[a];
        // The index is the category: only the five tuning rows are valid.
        m_category = a < GUARD_CATEGORIES ? (int)a : 0;
        maxHealth = s_guard_info_table[m_category].m_max_health_points;
        // Shield NPCs are made not pushable on top of init's cleared flags.
        addActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
        break;
    case WP_SWORDMASTER:
        kind = NPC_KIND_SWORDMASTER;
        m_appearence = CLOTHES_SWORDGUY;
        m_category = 0;
        maxHealth = s_guard_info_table[SWORDMASTER_ROW].m_max_health_points;
        break;
    case WP_SNIPER:
        kind = NPC_KIND_SNIPER;
        m_appearence = CLOTHES_YSEL;
        m_category = 0;
        maxHealth = HP_SNIPER;
        // A sniper registers itself as the level's m_Ysel.
        if (Level* level = TheLevel())
            level->m_Ysel = this;
        break;
    case WP_GRENADIER:
        kind = NPC_KIND_GRENADIER;
        m_appearence = CLOTHES_GRENARDIER;
        m_category = 0;
        maxHealth = s_archer_info_table[0].m_max_health_points;
        break;
    default:
        return -1;
    }
    m_actorType = kind;
    SetMaxHealthPoints(maxHealth);
    // Health starts full at the kind's maximum.
    SetHealthPoints(GetMaxHealthPoints());

    int r = Load(HUMAN_MODEL);
    if (r < 0)
        return r;
    if (m_appearence == CLOTHES_ZABRIN_FOR_NPC)
        m_endMesh = 1;
    // Object slots are rebuilt before attaching, so each set-up starts with empty slots.
    if (ResetActorObjects() != 0)
        return -1;

    // Civilians, chargers and snipers carry no object. For archers and shield NPCs, the sword is
    // attached only if the first object succeeded.
    switch (kind) {
    case NPC_KIND_ARCHER:
        r = InitActorObject(OBJ_CROSSBOW, SLOT_CROSSBOW, PH_CROSSBOW);
        if (r >= 0)
            r = InitActorObject(OBJ_SWORD, SLOT_SWORD, -1);
        break;
    case NPC_KIND_GUARD:
    case NPC_KIND_GRENADIER:
        r = InitActorObject(OBJ_SWORD, SLOT_SWORD, -1);
        break;
    case NPC_KIND_AXE:
        r = InitActorObject(OBJ_AXE, SLOT_AXE, PH_AXE);
        break;
    case NPC_KIND_SHIELD:
        r = InitActorObject(OBJ_SHIELD, SLOT_SHIELD, PH_SHIELD);
        if (r >= 0)
            r = InitActorObject(OBJ_SWORD, SLOT_SWORD, -1);
        break;
    case NPC_KIND_SWORDMASTER:
        r = InitActorObject(OBJ_SWORDMASTER_SWORD, SLOT_SWORD, -1);
        break;
    default:
        r = 0;
        break;
    }
    // Non-negative attach results all come back as 0.
    return r < 0 ? r : 0;
}

int CActorHuman::ResetActorObjects()
{
    return MakeActorObjectSlots(NUM_OBJECT_SLOTS);
}

void CActorHuman::SetAnim(int animId, int mode)
{
    const int current = GetCurrentAnim();
    // Example: a shield NPC with its sword out, walking (anim 3), asks for idle. That becomes
    // combat idle 105, and the shield remap below then turns it into 432. A_GUARD is not remapped
    // for shields.
    if (HasSwordOut()) {
        if (animId == A_IDLE)
            animId = current == A_SWORD_RUN || current == A_SWORD_WALK || current == A_GUARD ? A_GUARD : A_COMBAT_IDLE;
        else if (animId == A_WALK)
            animId = A_SWORD_WALK;
        else if (animId == A_RUN)
            animId = A_SWORD_RUN;
    }
    if (IsOneOfTypes(NPC_KIND_SHIELD)) {
        if (animId == A_IDLE || animId == A_COMBAT_IDLE)
            animId = A_SHIELD_IDLE;
        else if (animId == A_WALK)
            animId = A_SHIELD_WALK;
    }
    // The first frame of these is shown as it is (the level clears the flag every frame).
    if ((animId == A_HOLD_FIRST_A || animId == A_HOLD_FIRST_B) && animId != current)
        m_bNoFrameAdvance = 1;
    CActorDummy::SetAnim(animId, mode);
}

int CActorHuman::SetNextFrame(int stop, int makeStatic)
{
    // While the hold is set, no frame advances and 0 is returned.
    if (m_bNoFrameAdvance)
        return 0;
    return CActorDummy::SetNextFrame(stop, makeStatic);
}

void CActorHuman::ActionSetSleepy(signed char _on)
{
    // Any nonzero value sets the sleepy flag.
    if (_on)
        addActorFlag(ACTOR_FLAG_SLEEPY);
    else
        clearActorFlag(ACTOR_FLAG_SLEEPY);
}
