// The per-state steps of the NPC's state machine and the helpers they share.
// CActorHuman::Update (CActorHuman_Update.cpp) runs the preamble and calls one
// step; the basic, locomotion, alert, airborne and knock-down steps live in
// CActorHuman_States.cpp, the ranged, heavy-enemy, death, stealth-kill, shield,
// sniper and grenadier steps in CActorHuman_StatesAction.cpp.
#pragma once
#include "Actors/Human/CActorHuman.h"
#include "Level/CAlarmManager.h"

class Level;

struct HumanStateSteps {
    typedef CActorHuman H;

    // ---- shared helpers (CActorHuman_Update.cpp) ----
    // The running level and its hero, or null.
    static Level* TheLevel() { return H::TheLevel(); }
    static CActorHero* TheHero() { return H::TheHero(); }
    static bool Plays(const H& h, int anim) { return h.Plays(anim); }
    // Position in the current animation (1/1024 frames); 0 without a player.
    static int Frame(const H& h);
    // Ground under the NPC (16.16) probed from 1.8 m above it; `onBeam` tells
    // whether the level's cached hit is a beam box.
    static int ProbeGround(H& h, bool& onBeam);
    static void FaceHero(H& h);
    // The behaviour's StateFinishedCallback after a timed order ends.
    static void StateFinished(H& h);
    static void Incident(const H& h, EAlarmIncidentTypes::_enum type, const Vector3d& at);
    // m_vSpd += m_vAcc x the time step, then one airborne step.
    static void Airborne(H& h);
    // Horizontal distance to the hero (cm); 0 without one.
    static int HeroDistance(const H& h);
    // A sound at full volume (playSound) or faded by distance (playSound1D); the
    // observer hears both.
    static void Sound(int id);
    static void Sound1D(int id, int distance);
    // Carried object `obj` onto `placeholder` (-1 hides it).
    static void MoveObject(H& h, int obj, int placeholder);
    // An archer becomes a sword guard of the combat ring.
    static void BecomeSwordGuard(H& h);
    // The hero thrown to the ground by a heavy blow of attack type 1.
    static void KnockHeroDown(CActorHero& hero);

    // ---- CActorHuman_States.cpp ----
    static void None(H& h);
    static void Idle(H& h);
    static void Wait(H& h, bool move);
    static void PlayAnim(H& h);
    static void PlayAnimWithStack(H& h);
    static void Curious(H& h);
    static void Interrogation(H& h);
    static void Locomotion(H& h);
    static void LookAt(H& h);
    static void PrepareToHit(H& h);
    static void Suspicious(H& h);
    static void Jump(H& h);
    static void Fall(H& h);
    static void Land(H& h);
    static void WallRun(H& h);
    static void HangIdle(H& h);
    static void PullUp(H& h);
    static void LadderClimb(H& h);
    static void Pushed(H& h);
    static void PushedFall(H& h);
    static void Angry(H& h);
    static void CombatTripBack(H& h);
    static void CombatTripBackLand(H& h);

    // ---- CActorHuman_StatesAction.cpp ----
    static void ThrowStone(H& h);
    static void ThrowDagger(H& h);
    static void CrossbowIdle(H& h);
    static void CrossbowTakeOut(H& h);
    static void CrossbowPutBack(H& h);
    static void CrossbowShoot(H& h);
    static void CrossbowShootFly(H& h);
    static void AxeIdle(H& h);
    static void AxeAttack(H& h, bool first);
    static void AxeStuckIdle(H& h);
    static void AxeCounter(H& h);
    static void AxeHurt(H& h);
    static void FallToDeath(H& h);
    static void Dying(H& h);
    static void DoNotDieYet(H& h);
    static void Fade(H& h);
    static void SilentKillHit(H& h);
    static void SilentKillIdle(H& h);
    static void SilentKillCounter(H& h);
    static void WaitQuorvanate(H& h);
    static void ShieldAttack(H& h);
    static void ShieldHit(H& h);
    static void SnipeIdle(H& h);
    static void SnipeShoot(H& h);
    static void ThrowBomb(H& h);
    static void GetOutSword(H& h);
};
