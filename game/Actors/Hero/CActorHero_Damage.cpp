// Everything that hurts the hero ends here: the health change with its cries and
// the red screen, the state's reaction to a blow that did not kill, the dying
// animation chosen by the state; landings judged by the height of the fall, the
// start of a fall when the ground drops away, and the final death on the ground.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/FallDamage.h"
#include "DebugCheats.h"
#include "Game.h"
#include "Level/Level.h"

namespace {

typedef ZabrinState Z;

// Heights of Fall2Land (16.16 metres, bounds inclusive).
enum { SAFE_FALL = 0x3FFFF, FALL_CLASS_STEP = 0x10000, FALL_CLASS_0_TOP = 0x4FFFF, FALL_CLASS_6_TOP = 0xAFFFF };
// CheckFall: the ground must lie this far below (cm), looked for from 180 cm above.
enum { FALL_MIN_DROP_CM = 11, FALL_PROBE_CM = 180 };

// Converts centimetres to 16.16 metres. Widening to long long keeps cm * 65536 from overflowing an
// int: 150 cm gives 150 * 65536 / 100 = 98304, which is 1.5 m. The division truncates toward zero.
int ToMetres16(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// Blows for which HurtZabrin may force the sword out when the hero survives. A surviving blow of
// one of these kinds with negative damage also plays SND_HURT_1.
bool IsSwordBlow(int kind)
{
    return kind == DAMAGE_SWORD || kind == DAMAGE_COMBAT_TRIP || kind == DAMAGE_FROM_AXEGUY ||
           kind == DAMAGE_AXEGUY_SPECIAL_HURT || kind == DAMAGE_FROM_SWORDGUY;
}

// The combat states that a blow throws to the ground or back to a hit.
bool IsGuardedCombatState(int s)
{
    // The range test depends on the states from COMBAT_SHEATH to COMBAT_BLOCK_EVADE being
    // consecutive in ZabrinState.
    return (s >= Z::COMBAT_SHEATH && s <= Z::COMBAT_BLOCK_EVADE) || s == Z::COMBAT_UNBALANCED ||
           s == Z::COMBAT_WALK || s == Z::SG_BLOCK || s == Z::COMBAT_RUN;
}

} // namespace

// Returns true only for the listed animation ids, in which the hero lies on or goes to the ground.
// Any other id, including an unknown one, gives false.
bool CActorHero::IsAnimLiedOnGround(int animId)
{
    switch (animId) {
    case ZabrinAnim::SW_DM1_TO_ON_GR:
    case ZabrinAnim::SW_DM2_TO_ON_GR:
    case ZabrinAnim::SW_DM3_TO_ON_GR:
    case ZabrinAnim::ONGROUND_DEATH:
    case ZabrinAnim::ONGROUND_DEATH_IDLE:
    case ZabrinAnim::NPC_ONGROUND_STABBED:
    case ZabrinAnim::AT4_TO_COUNTRED_TO_ONGROUND:
    case ZabrinAnim::DM7_TO_ONGROUND:
    case ZabrinAnim::DM8_TO_ONGROUND:
    case ZabrinAnim::ONGROUND_IDLE:
    case ZabrinAnim::CGDM2_TO_ONGROUND:
    case ZabrinAnim::ONGROUND_TO_CGDM3:
    case ZabrinAnim::CGDM3_TO_ONGROUND:
    case ZabrinAnim::SW_DM9_ONGROUND:
    case ZabrinAnim::CATCHED_TO_CGDM2:
        return true;
    default:
        return false;
    }
}

void CActorHero::HurtZabrin(int damage, int damageType)
{
    // In god mode a hero already at or below zero health is healed by GOD_MODE_HEAL first, so the
    // block below still applies the damage, the red screen and the cries.
    if (g_bCheatGodMode && GetHealthPoints() < 1)
        AddHealthPoints(GOD_MODE_HEAL);

    // Health, the red screen and the cries change only while the hero is alive. A hero at zero
    // health skips this block but still goes through the state handling below.
    if (GetHealthPoints() > 0) {
        // The value is added, so a hurting blow arrives as a negative number. The sword-blow cry
        // further down plays only for damage < 0.
        AddHealthPoints(damage);
        if (Level* level = GetLevel())
            level->StartDamageEffect();
        const bool alive = GetHealthPoints() > 0;
        if (alive) {
            if (IsSwordBlow(damageType)) {
                // A hero whose last weapon was the sword or crossbow, but who is not holding the
                // sword now, draws it at once and enters COMBAT_UNSHEATH.
                if ((m_lastSelectedWeapon == WEAPON_SWORD || m_lastSelectedWeapon == WEAPON_CROSSBOW) &&
                    m_selectedWeapon != WEAPON_SWORD) {
                    ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
                    m_isSwordOut = 1;
                    SetAnim(ZabrinAnim::SW_UNSHEATH, ANIM_MODE);
                    SetState(Z::COMBAT_UNSHEATH);
                }
                if (damage < 0)
                    PlayHeroSound(SND_HURT_1);
            }
            // A fall always cries. Other kinds, except sword, arrow and axe blows, pick a random
            // hurt cry, but only when neither hurt cry is already playing, so rapid hits do not
            // stack cries. Without a game object the cry falls back to SND_HURT_1.
            if (damageType == DAMAGE_FALL)
                PlayHeroSound(SND_HARD_LAND_CRY);
            else if (damageType != DAMAGE_SWORD && damageType != DAMAGE_ARROW && damageType != DAMAGE_FROM_AXEGUY &&
                     !IsHeroSoundPlaying(SND_HURT_1) && !IsHeroSoundPlaying(SND_HURT_2))
                PlayHeroSound(g_pGame ? g_pGame->getRand(SND_HURT_1, SND_HURT_2) : SND_HURT_1);
        } else if (g_pGame) {
            // The death cry depends on the damage kind. Without g_pGame no death cry plays at all.
            if (damageType == DAMAGE_SWORD || damageType == DAMAGE_FROM_AXEGUY)
                PlayHeroSound(g_pGame->getRand(SND_SWORD_DEATH_1, SND_SWORD_DEATH_2));
            else if (damageType == DAMAGE_ARROW)
                PlayHeroSound(g_pGame->getRand(SND_ARROW_DEATH_1, SND_ARROW_DEATH_2));
            else if (damageType == DAMAGE_WATER_DEATH)
                PlayHeroSound(SND_WATER_DEATH);
            else
                PlayHeroSound(g_pGame->getRand(SND_DEATH_FIRST, SND_DEATH_LAST));
        }
    }

    // Once dying, further hits only change health; the state is left alone.
    if (IsDying())
        return;
    // A hero who survives, or any hero in god mode, staggers through InterruptState instead of
    // dying.
    if (GetHealthPoints() > 0 || g_bCheatGodMode) {
        InterruptState(damage, damageType);
        return;
    }

    // The dying animation is chosen from the state the hero was in at the moment of death.
    switch (m_state) {
    case Z::COMBAT_HIT:
    case Z::COMBAT_HIT_TO_GROUND:
    case Z::COMBAT_HIT_TO_UNBALANCED:
    // A killing sword blow in these states returns without entering DYING.
    case Z::COMBAT_ONGROUND:
        // A sword blow is ended by the state's own update.
        if (damageType == DAMAGE_SWORD)
            return;
        // COMBAT_ONGROUND keeps its current animation, since the hero already lies down.
        if (m_state != Z::COMBAT_ONGROUND)
            SetAnim(ZabrinAnim::SW_DM1_TO_ON_GR, ANIM_MODE);
        break;
    case Z::IDLE:
    case Z::SILENT_KILL_IDLE:
    case Z::SILENT_KILL_IDLE_FROM_GRAB:
        SetAnim(ZabrinAnim::SW_DM1_TO_ON_GR, ANIM_MODE);
        break;
    default:
        // Guarded combat states fall to the ground; every other state plays the height death.
        SetAnim(IsGuardedCombatState(m_state) ? ZabrinAnim::SW_DM1_TO_ON_GR : ZabrinAnim::HEIGHT_DEATH, ANIM_MODE);
        break;
    }
    // Reached in every case except the sword-blow return above.
    SetState(Z::DYING);
}

void CActorHero::KnockOff()
{
    // The hero is dropped by KNOCK_OFF_DROP, and that lower height becomes the fall start, so
    // Fall2Land measures the fall from there.
    SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, ANIM_MODE);
    SetState(Z::FALL);
    m_vPos.z -= KNOCK_OFF_DROP;
    m_fall_initial_z = m_vPos.z;
}

void CActorHero::InterruptState(int damage, int damageType)
{
    (void)damage;
    // Gives no stagger at zero health or below. HurtZabrin can still call this in god mode, when
    // the damage has taken health below one.
    if (GetHealthPoints() <= 0)
        return;
    const int s = m_state;
    const bool axe = damageType == DAMAGE_FROM_AXEGUY;

    switch (s) {
    case Z::IDLE:
    case Z::CROUCH:
        // Idle, crouch, walk and run only swap the animation; the state stays.
        SetAnim(ZabrinAnim::DAMAGE_IDLE, ANIM_MODE);
        return;
    case Z::WALK:
        SetAnim(ZabrinAnim::DAMAGE_WALK, ANIM_MODE);
        return;
    case Z::RUN:
        SetAnim(ZabrinAnim::DAMAGE_RUN, ANIM_MODE);
        return;
    case Z::PREPARE_JUMP:
        // A jump being prepared is cancelled into idle.
        SetIdleAnim(ZabrinAnim::DAMAGE_IDLE);
        SetState(Z::IDLE);
        return;
    case Z::ROPE_IDLE:
        // Spikes leave a hero on the rope alone; any other damage knocks him off and flings him
        // from the rope.
        if (damageType == DAMAGE_SPIKES)
            return;
        KnockOff();
        FlyOffRope();
        return;
    case Z::SILENT_KILL_IDLE:
    case Z::SILENT_KILL_IDLE_FROM_GRAB:
        SetAnim(ZabrinAnim::KILLBACKMC_TO_UNBALANCE, ANIM_MODE);
        SetState(Z::SILENT_KILL_HIT);
        return;
    case Z::COMBAT_HIT:
    case Z::COMBAT_HIT_TO_UNBALANCED:
        // Only an axe blow turns a hit into being floored; other kinds leave the hit running.
        if (axe) {
            StartAnimSequence(ZabrinAnim::SW_DM1_TO_ON_GR, -1, -1, -1);
            SetState(Z::COMBAT_HIT_TO_GROUND);
        }
        return;
    case Z::COMBAT_HIT_TO_GROUND:
    case Z::COMBAT_ONGROUND:
        if (axe)
            StartAnimSequence(ZabrinAnim::ONGROUND_TO_CGDM3, ZabrinAnim::CGDM3_TO_ONGROUND, -1, -1);
        return;
    case Z::PICK_UP_CRATE:
    case Z::LOCK_ON_TO_PUSHABLE_CRATE:
        // Crate states are broken only when nothing is attached; the crate target is dropped.
        if (!m_attachedObject) {
            m_targetActor = nullptr;
            SetAnim(ZabrinAnim::DAMAGE_IDLE, ANIM_MODE);
            SetState(Z::IDLE);
        }
        return;
    case Z::RELEASE_CRATE:
        if (!m_attachedObject) {
            int cx = 0, cy = 0;
            // The animation's offset is treated as centimetres, turned into 16.16 metres and
            // added, so the hero keeps the place the release animation had carried him to before
            // idling.
            ConvertAnimOffsetsToWorldCoord(cx, cy, m_dir, m_nScale);
            m_vPos.x += ToMetres16(cx);
            m_vPos.y += ToMetres16(cy);
            SetIdleAnim(ZabrinAnim::DAMAGE_IDLE);
            SetState(Z::IDLE);
        }
        return;
    default:
        break;
    }

    // The WALLCLIMB range depends on enum order, as IsGuardedCombatState's does.
    const bool wall = s == Z::JUMP || s == Z::WALL_SLIDE || s == Z::WALL_RUN || s == Z::HANGWALL_IDLE ||
                      s == Z::HANGWALL_PULL_UP || s == Z::HANGWALL_GET_DOWN || s == Z::HANGWALL_STRAFE ||
                      (s >= Z::WALLCLIMB_IDLE && s <= Z::WALLCLIMB_EVADE_R) || s == Z::HAWK_QUORVANATE;
    if (wall) {
        // Spikes, climbing down from a hang, or a pull-up entered from a ladder climb keep the
        // hero in place; every other hit knocks him into a fall.
        if (damageType == DAMAGE_SPIKES || s == Z::HANGWALL_GET_DOWN ||
            (s == Z::HANGWALL_PULL_UP && m_prevState == Z::LADDER_CLIMB))
            return;
        KnockOff();
        return;
    }
    // In guarded combat an axe floors the hero. Sword, swordguy and unknown blows keep the state,
    // and any other kind gives a hit.
    if (IsGuardedCombatState(s)) {
        if (axe) {
            StartAnimSequence(ZabrinAnim::SW_DM1_TO_ON_GR, -1, -1, -1);
            SetState(Z::COMBAT_HIT_TO_GROUND);
        } else if (damageType != DAMAGE_SWORD && damageType != DAMAGE_FROM_SWORDGUY && damageType != DAMAGE_UNKNOWN) {
            StartAnimSequence(ZabrinAnim::SW_DM1_TO_SW_IDLE, -1, -1, -1);
            SetState(Z::COMBAT_HIT);
        }
    }
    // Every state that did not return earlier ends here, combat states included.
    InterruptHeldObjectState();
}

void CActorHero::Fall2Land()
{
    // The fall height in 16.16 metres, from where the fall began down to the ground.
    const int dz = m_fall_initial_z - m_ground_z;
    // Falls up to SAFE_FALL, just under 4 m, land without damage. The landing animation follows
    // the falling one.
    if (dz <= SAFE_FALL) {
        int anim;
        switch (CActor::GetCurrentAnim()) {
        case ZabrinAnim::JUMP_SHORT_DOWN_IDLE: anim = ZabrinAnim::JUMP_SHORT_LAND; break;
        case ZabrinAnim::JUMP_LONG_DOWN_IDLE: anim = ZabrinAnim::JUMP_LONG_LAND; break;
        case ZabrinAnim::ONGROUND_DEATH_IDLE:
        case ZabrinAnim::ONGROUND_IDLE: anim = ZabrinAnim::ONGROUND_TO_SW_IDLE; break;
        default: anim = ZabrinAnim::JUMP_LAND; break;
        }
        SetAnim(anim, ANIM_MODE);
        SetState(Z::LAND);
        return;
    }
    int c, anim;
    if (dz > FALL_CLASS_6_TOP) {
        c = FALL_CLASSES - 1;
        anim = ZabrinAnim::AL_LAND_HARD;
    } else {
        // Each class spans one metre. 5 m (0x50000) gives (0x50000 - 0x4FFFF - 1) / 0x10000 + 1 =
        // 1, 6 m gives 2, anything up to 0x4FFFF gives 0, and 0xAFFFF gives 6. Higher falls take
        // FALL_CLASSES - 1.
        c = dz <= FALL_CLASS_0_TOP ? 0 : (dz - FALL_CLASS_0_TOP - 1) / FALL_CLASS_STEP + 1;
        // Classes 0 and 1 land short; higher classes land long.
        anim = c <= 1 ? ZabrinAnim::JUMP_SHORT_LAND : ZabrinAnim::JUMP_LONG_LAND;
    }
    Fall2LandDamage(GetFallDamage(c), anim);
}

void CActorHero::Fall2LandDamage(int damage, int anim)
{
    // HurtZabrin may already set DYING with its own animation; the branch below then overrides it.
    HurtZabrin(damage, DAMAGE_FALL);
    if (GetHealthPoints() <= 0 && !g_bCheatGodMode) {
        // A hero already lying in ONGROUND_DEATH_IDLE goes straight to DEAD.
        if (CActor::GetCurrentAnim() == ZabrinAnim::ONGROUND_DEATH_IDLE) {
            StartDeathSequence();
        } else {
            SetAnim(ZabrinAnim::HEIGHT_DEATH, ANIM_MODE);
            SetState(Z::DYING);
        }
        PlayHeroSound(SND_FALL_DEATH);
        return;
    }
    SetAnim(anim, ANIM_MODE);
    SetState(Z::LAND);
}

bool CActorHero::CheckFall(int anim)
{
    const GFIXED ground = GetGroundZ(ToMetres16(position.x), ToMetres16(position.y),
                                     ToMetres16(position.z + FALL_PROBE_CM));
    // Ground height back in centimetres, for example 98304 * 100 >> 16 = 150. The shift rounds
    // negative heights down.
    const int groundCm = (int)(((long long)ground * 100) >> 16);
    // A drop of less than 11 cm still counts as standing. The hawk state never starts a fall here.
    if (position.z - groundCm < FALL_MIN_DROP_CM || m_state == Z::HAWK_QUORVANATE)
        return false;
    // The fall starts straight down at FALL_FROM_Z, with any horizontal speed discarded.
    m_vSpd = G3DXVECTOR3(0, 0, FALL_FROM_Z);
    if (anim >= 0)
        SetAnim(anim, ANIM_MODE);
    SetState(Z::FALL);
    m_fall_initial_z = m_vPos.z;
    return true;
}

void CActorHero::StartDeathSequence()
{
    Level* level = GetLevel();
    if (level) {
        level->Message_Set(MSG_DEATH, true, DEATH_MSG_FACE, false);
        // The death message cannot be skipped while m_bMsgSkippable is 0. handleKeys zeroes
        // m_timer in DEAD only when it is set.
        level->m_messageTimer = DEATH_MSG_FRAMES;
        level->m_bMsgSkippable = 0;
    }
    m_timer = DEATH_TIMER;
    SetAnim(ZabrinAnim::ONGROUND_DEATH_IDLE, ANIM_MODE);
    SetState(Z::DEAD);
}
