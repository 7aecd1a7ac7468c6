// The player's persistent progress and options, saved in "/Home/options.sav" as a
// 1409-byte field sequence. Also answers whether a stored checkpoint can be continued.
#pragma once
#include "GameQueries.h"
#include "common/Types.h"

enum {
    PROFILE_LEVELS = 17,
    PROFILE_MISSIONS = 5,
    PROFILE_DATA_SIZE = 1409,
    PROFILE_BUFFER_SIZE = 4096,
    HARD_MODE_UNLOCKED = 0x10000000,
    NUM_COMBAT_MOVIE_UNLOCKS = 12,
    SKILL_COUNT = 17   // skill bits 0..16 of m_nUnlockedSkills
};

// {level, mission} at which each combat-tutorial movie unlocks; the last is never reached.
extern const int COMBAT_TUTORIAL_MOVIES_UNLOCKS[NUM_COMBAT_MOVIE_UNLOCKS][2];

// The profile registers itself as the one the debug cheats change.
class CPlayerProfile : public CProfileCheatQueries {
public:
    CPlayerProfile();
    ~CPlayerProfile() override;

    virtual void Skip(int n);
    virtual void Read(void* buffer, int size);
    virtual void Write(void* buffer, int size);

    void Clear(bool bResetAll);
    // 1 when the file was written, 0 when it was not (the old file then stays,
    // and m_bLastSaveFailed tells the menus' save until a later save succeeds).
    int SaveProfile();
    void LoadProfile(bool bFirstTime);

    void WriteS32(s32 v) { WriteLE(static_cast<u32>(v), 4); }
    void WriteU32(u32 v) { WriteLE(v, 4); }
    void WriteS16(s16 v) { WriteLE(static_cast<u16>(v), 2); }
    void WriteU16(u16 v) { WriteLE(v, 2); }
    void WriteU8(u8 v) { WriteLE(v, 1); }
    s32 ReadS32() { return static_cast<s32>(ReadLE(4)); }
    u32 ReadU32() { return ReadLE(4); }
    s16 ReadS16() { return static_cast<s16>(ReadLE(2)); }
    u16 ReadU16() { return static_cast<u16>(ReadLE(2)); }
    u8 ReadU8() { return static_cast<u8>(ReadLE(1)); }

    void NewUnlockPoint(int level, int mission, int nextLevel, int nextMission) override;
    void NewNextPoint(int nextLevel, int nextMission);
    int GetUnlockedLevel();
    int GetUnlockedMission();
    int GetNextLevel();
    int GetNextMission();
    void RefreshLastUnlockedCombatMovie();
    // Adds the skill bits (and the hero's sword combo skill) that the current level
    // and mission have passed; bits are never cleared.
    void UpdateSkillsStatus();
    // Health: the slots times the life-slot health of the difficulty (60, 40, 20).
    int GetMaxHP();
    void SetMaxHP(int hp);
    bool IsHardModeUnlocked() { return (m_nUnlockedSkills & HARD_MODE_UNLOCKED) != 0; }
    void UnlockHardMode() { m_nUnlockedSkills |= HARD_MODE_UNLOCKED; }

    // Pack 0 of the checkpoint storage, decoded from its start.
    u16 GetTotalOrbs() override { return m_nTotalOrbs; }
    void SetTotalOrbs(u16 orbs) override { m_nTotalOrbs = orbs; }
    u16 GetTotalGainedOrbs() override { return m_nTotalGainedOrbs; }
    void SetTotalGainedOrbs(u16 orbs) override { m_nTotalGainedOrbs = orbs; }
    void ClearCheatUnlockLevels() override { m_CheatUnlockLevels = false; }

    bool CanContinue();
    // At the start of a mission: a mission played before gets back the sword
    // upgrade, skills, health slots and orbs it started with (true: the caller
    // sets the hero's health from the slots); a new one records them. Nothing
    // while a checkpoint can be continued.
    bool OnMissionStart();
    int GetContinueLevel();
    int GetContinueMission();
    bool IsCampaignInProgress();

    bool m_CheatUnlockLevels;
    int m_LastUnlockedLevel;
    int m_LastUnlockedMission;
    int m_LastNextLevel;
    int m_LastNextMission;
    bool m_NeedsCardSave;
    bool m_bLastSaveFailed = false;
    u16 m_nTotalGainedOrbs;
    u16 m_nTotalOrbs;
    u8 m_nOrbsPerLevel;
    u8 m_nSwordUpgrade;
    u32 m_nUnlockedSkills;
    u32 m_nVisitedSkills;
    int m_nMaxHealthSlots;
    u8 m_interrogationTutorialPlayed;
    u8 m_pickpockTutorialPlayed;
    u32 m_nTutorialFlags;
    u8 m_PlayedMissions[PROFILE_LEVELS][PROFILE_MISSIONS];
    u8 m_rpl_SwordUpgrade[PROFILE_LEVELS][PROFILE_MISSIONS];
    u8 m_rpl_UnlockedSkills[PROFILE_LEVELS][PROFILE_MISSIONS];
    int m_rpl_health_upgrades[PROFILE_LEVELS][PROFILE_MISSIONS];
    int m_rpl_total_gained_orbs[PROFILE_LEVELS][PROFILE_MISSIONS];
    int m_rpl_total_orbs[PROFILE_LEVELS][PROFILE_MISSIONS];
    u8 m_pickpocketConfiguration;
    u8 m_nDifficulty;
    s8 m_lastUnlockedCombatMovie;
    u8 m_interrogationConfiguration;
    u8 m_hintsOn;
    u8 m_nLanguage;
    char* buffSaveOptions;
    int indexBuff;

private:
    void WriteLE(u32 v, int bytes);
    u32 ReadLE(int bytes);
    // The stored data ends at m_nDataLength: a field that does not fit entirely keeps its
    // value in memory instead of taking bytes an earlier save left in the buffer.
    bool Fits(int bytes) const { return indexBuff + bytes <= m_nDataLength; }
    void ReadCheckpointHead(u8 head[8]);

    int m_nDataLength = 0;
};

// Orbs for the next sword level / health slot; -1 when nothing is left to buy
// (or, for health, without a hero).
int GetNextSwordUpgradeCost();
int GetNextLifeUpgradeCost();
