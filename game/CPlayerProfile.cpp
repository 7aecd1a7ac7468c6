/*
 * Keeps the player's progress and options in a fixed buffer, written field by field to the options
 * save block and read back with range checks. SaveProfile and LoadProfile rewind the shared cursor
 * indexBuff and walk the same field order, so a field added to one must be added at the same place
 * in the other. Read, Write and Skip move that cursor and clamp it to the buffer. Unlock points
 * only grow, and a cheat flag overrides them. The continue queries decode the first eight bytes of
 * storage pack 0.
 */
#include "CPlayerProfile.h"

#include <cstring>
#include <initializer_list>

#include "Game.h"
#include "Level/Level.h"
#include "Storage/StorageMgr.h"
#include "common/LeBytes.h"
#include "common/FileNames.h"
#include "common/SaveBlock.h"

const int COMBAT_TUTORIAL_MOVIES_UNLOCKS[NUM_COMBAT_MOVIE_UNLOCKS][2] = {
    {1, 2}, {1, 4}, {2, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 1}, {9999, 9999}};

namespace {

enum {
    CHECKPOINT_MAGIC = 0x11223344,
    NUM_LANGUAGES = 6,
    // Stored in the one-byte language field; LoadProfile accepts it beside languages 0 to 5.
    LANGUAGE_NOT_CHOSEN = 255,
    MAX_VOLUME = 100,
    // Five slots at the start and three to buy; none would leave the hero no hit points.
    MIN_HEALTH_SLOTS = 1,
    MAX_HEALTH_SLOTS = 8,
    // The platform's orientations: none, portrait, landscape, their reverses, automatic.
    MAX_DEVICE_ORIENTATION = 5
};

int Larger(int a, int b) { return a > b ? a : b; }

} // namespace

CPlayerProfile::CPlayerProfile()
{
    // The trailing () zero-fills the buffer, so bytes never written read back as zero.
    buffSaveOptions = new char[PROFILE_BUFFER_SIZE]();
    indexBuff = 0;
    m_LastNextLevel = -1;
    m_LastNextMission = 0;
    m_lastUnlockedCombatMovie = 0;
    // The replay tables are zeroed only here, since Clear leaves them alone.
    memset(m_rpl_SwordUpgrade, 0, sizeof(m_rpl_SwordUpgrade));
    memset(m_rpl_UnlockedSkills, 0, sizeof(m_rpl_UnlockedSkills));
    memset(m_rpl_health_upgrades, 0, sizeof(m_rpl_health_upgrades));
    memset(m_rpl_total_gained_orbs, 0, sizeof(m_rpl_total_gained_orbs));
    memset(m_rpl_total_orbs, 0, sizeof(m_rpl_total_orbs));
    // Clear reads m_nUnlockedSkills through IsHardModeUnlocked before resetting it, so it must
    // hold a value first.
    m_nUnlockedSkills = 0;
    Clear(true);
    m_nLanguage = LANGUAGE_NOT_CHOSEN;
}

CPlayerProfile::~CPlayerProfile() { delete[] buffSaveOptions; }

void CPlayerProfile::Skip(int n)
{
    if (n > 0)
        indexBuff = n > PROFILE_BUFFER_SIZE - indexBuff ? PROFILE_BUFFER_SIZE : indexBuff + n;
}

void CPlayerProfile::Read(void* buffer, int size)
{
    // Copies what is left and zero-fills the rest: at indexBuff 4094 a 4-byte read takes 2 bytes
    // plus two zeros, and the cursor moves by 2.
    int take = size < PROFILE_BUFFER_SIZE - indexBuff ? size : PROFILE_BUFFER_SIZE - indexBuff;
    if (take < 0)
        take = 0;
    memcpy(buffer, buffSaveOptions + indexBuff, static_cast<size_t>(take));
    memset(static_cast<char*>(buffer) + take, 0, static_cast<size_t>(size - take));
    indexBuff += take;
}

void CPlayerProfile::Write(void* buffer, int size)
{
    // Bytes past the buffer end are dropped and the cursor stops at the end.
    int take = size < PROFILE_BUFFER_SIZE - indexBuff ? size : PROFILE_BUFFER_SIZE - indexBuff;
    if (take <= 0)
        return;
    memcpy(buffSaveOptions + indexBuff, buffer, static_cast<size_t>(take));
    indexBuff += take;
}

void CPlayerProfile::WriteLE(u32 v, int bytes)
{
    u8 b[4];
    PutLE(b, v, bytes);
    Write(b, bytes);
}

u32 CPlayerProfile::ReadLE(int bytes)
{
    // Read zero-fills a short read, and bytes above `bytes` stay zero; at most four bytes fit.
    u8 b[4] = {0, 0, 0, 0};
    Read(b, bytes);
    return GetLE(b, bytes);
}

void CPlayerProfile::Clear(bool bResetAll)
{
    // Captured before m_nUnlockedSkills is zeroed, so Clear(false) can put the hard-mode bit back.
    // Language, next point and replay tables are left as they are.
    bool hardMode = IsHardModeUnlocked();
    m_nTotalGainedOrbs = 0;
    m_nTotalOrbs = 0;
    m_nOrbsPerLevel = 0;
    m_nSwordUpgrade = 0;
    m_nUnlockedSkills = 0;
    m_nVisitedSkills = 0;
    m_interrogationTutorialPlayed = 0;
    m_pickpockTutorialPlayed = 0;
    m_CheatUnlockLevels = false;
    memset(m_PlayedMissions, 0, sizeof(m_PlayedMissions));
    m_pickpocketConfiguration = 0;
    m_nDifficulty = 0;
    m_nTutorialFlags = 0;
    m_NeedsCardSave = false;
    m_LastUnlockedLevel = -1;
    m_LastUnlockedMission = 0;
    m_nMaxHealthSlots = 5;
    m_interrogationConfiguration = 1;
    m_hintsOn = 1;
    if (!bResetAll && hardMode)
        UnlockHardMode();
}

int CPlayerProfile::SaveProfile()
{
    indexBuff = 0;
    WriteU8(static_cast<u8>(m_nMaxHealthSlots));
    WriteU8(m_hintsOn);
    WriteS32(m_LastUnlockedLevel);
    WriteS32(m_LastUnlockedMission);
    WriteS32(m_LastNextLevel);
    WriteS32(m_LastNextMission);
    WriteU8(m_pickpocketConfiguration);
    WriteU8(m_interrogationConfiguration);
    // The orb counts are stored as 16 bits.
    WriteU16(m_nTotalGainedOrbs);
    WriteU16(m_nTotalOrbs);
    WriteU8(m_nOrbsPerLevel);
    WriteU8(m_nSwordUpgrade);
    WriteU32(m_nUnlockedSkills);
    WriteU32(m_nVisitedSkills);
    WriteU8(m_interrogationTutorialPlayed);
    WriteU8(m_pickpockTutorialPlayed);
    WriteU8(m_nDifficulty);
    Write(m_PlayedMissions, sizeof(m_PlayedMissions));
    Write(m_rpl_SwordUpgrade, sizeof(m_rpl_SwordUpgrade));
    Write(m_rpl_UnlockedSkills, sizeof(m_rpl_UnlockedSkills));
    // The int tables are written element by element as little-endian s32, so the layout does not
    // depend on the host; only the byte tables go raw.
    for (auto* table : {&m_rpl_health_upgrades, &m_rpl_total_gained_orbs, &m_rpl_total_orbs})
        for (auto& level : *table)
            for (int v : level)
                WriteS32(v);
    WriteU32(m_nTutorialFlags);
    WriteU8(m_nLanguage);
    WriteU32(static_cast<u32>(g_pGame->m_currentDeviceOrientation));
    WriteS16(g_pGame->sound_fx);
    WriteS16(g_pGame->sound_music);
    WriteS16(g_pGame->sound_master);
    WriteU8(g_pGame->m_joyBehaviour);
    WriteU8(g_pGame->sound_voiceActive);
    // Pads the record: the fields take 1329 bytes, and 80 zero bytes bring it to
    // PROFILE_DATA_SIZE, 1409.
    for (int i = 0; i < 20; i++)
        WriteU32(0);
    // Only the indexBuff bytes written are stored; a nonzero result counts as a failed save.
    m_bLastSaveFailed = WriteBlockToFile(KFile_Save_Options, buffSaveOptions, indexBuff) != 0;
    return m_bLastSaveFailed ? 0 : 1;
}

void CPlayerProfile::LoadProfile(bool bFirstTime)
{
    indexBuff = 0;
    m_nDataLength = 0;
    // m_nDataLength receives the stored length that Fits checks against; on a failed read the
    // profile is reset with the hard-mode bit kept.
    if (ReadBlockFromFile(KFile_Save_Options, buffSaveOptions, &m_nDataLength) != 0) {
        m_nDataLength = 0;
        Clear(false);
        return;
    }
    // Each field is taken only when the stored data holds it whole and, where the game
    // relies on a range, when it lies in that range; otherwise the value in memory stays.
    auto u8Field = [this](u8& field, int limit) {
        if (!Fits(1))
            return;
        u8 v = ReadU8();
        // A limit of 255 accepts any byte; the sword upgrade allows 0 to 3 and difficulty 0 to 2.
        if (v <= limit)
            field = v;
    };
    auto s32Field = [this](int& field) {
        if (Fits(4))
            field = ReadS32();
    };
    auto u32Field = [this](u32& field) {
        if (Fits(4))
            field = ReadU32();
    };
    auto u16Field = [this](u16& field) {
        if (Fits(2))
            field = ReadU16();
    };
    auto volume = [this](short& field) {
        if (!Fits(2))
            return;
        s16 v = ReadS16();
        if (v >= 0 && v <= MAX_VOLUME)
            field = v;
    };

    if (Fits(1)) {
        int slots = ReadU8();
        // Outside 1 to 8 the current slot count stays.
        if (slots >= MIN_HEALTH_SLOTS && slots <= MAX_HEALTH_SLOTS)
            m_nMaxHealthSlots = slots;
    }
    u8Field(m_hintsOn, 255);
    s32Field(m_LastUnlockedLevel);
    s32Field(m_LastUnlockedMission);
    s32Field(m_LastNextLevel);
    s32Field(m_LastNextMission);
    u8Field(m_pickpocketConfiguration, 255);
    u8Field(m_interrogationConfiguration, 255);
    u16Field(m_nTotalGainedOrbs);
    u16Field(m_nTotalOrbs);
    u8Field(m_nOrbsPerLevel, 255);
    u8Field(m_nSwordUpgrade, 3);
    u32Field(m_nUnlockedSkills);
    u32Field(m_nVisitedSkills);
    if (Fits(1))
        m_interrogationTutorialPlayed |= ReadU8();
    u8Field(m_pickpockTutorialPlayed, 255);
    // Later loads skip the stored difficulty but still step past its byte to keep the cursor on
    // the layout.
    if (bFirstTime)
        u8Field(m_nDifficulty, 2);
    else
        Skip(1);
    // A byte table that does not fit whole is skipped whole, keeping the copy in memory.
    for (auto* table : {&m_PlayedMissions, &m_rpl_SwordUpgrade, &m_rpl_UnlockedSkills})
        if (Fits(sizeof(*table)))
            Read(table, sizeof(*table));
        else
            Skip(sizeof(*table));
    for (auto* table : {&m_rpl_health_upgrades, &m_rpl_total_gained_orbs, &m_rpl_total_orbs})
        for (auto& level : *table)
            for (int& v : level)
                s32Field(v);
    if (Fits(4))
        m_nTutorialFlags |= ReadU32();
    if (Fits(1)) {
        u8 language = ReadU8();
        // Accepts languages 0 to 5 or 255 (none chosen).
        if (language < NUM_LANGUAGES || language == LANGUAGE_NOT_CHOSEN)
            m_nLanguage = language;
    }
    if (Fits(4)) {
        u32 orientation = ReadU32();
        // Accepts orientations 0 to 5.
        if (orientation <= MAX_DEVICE_ORIENTATION)
            g_pGame->m_currentDeviceOrientation = static_cast<int>(orientation);
    }
    volume(g_pGame->sound_fx);
    volume(g_pGame->sound_music);
    volume(g_pGame->sound_master);
    u8Field(g_pGame->m_joyBehaviour, 255);
    u8Field(g_pGame->sound_voiceActive, 255);
}

void CPlayerProfile::NewUnlockPoint(int level, int mission, int nextLevel, int nextMission)
{
    // Level 99, mission 99 switches the cheat on; from then on every call returns here.
    if ((level == 99 && mission == 99) || m_CheatUnlockLevels) {
        m_CheatUnlockLevels = true;
        return;
    }
    // A higher level restarts the mission count: at (3, 4), unlocking (4, 1) gives (4, 1), not (4,
    // 4).
    if (m_LastUnlockedLevel < level)
        m_LastUnlockedMission = 0;
    m_LastUnlockedLevel = Larger(m_LastUnlockedLevel, level);
    m_LastUnlockedMission = Larger(m_LastUnlockedMission, mission);
    NewNextPoint(nextLevel, nextMission);
    // Set only on the non-cheat path.
    m_NeedsCardSave = true;
}

void CPlayerProfile::NewNextPoint(int nextLevel, int nextMission)
{
    if (m_CheatUnlockLevels)
        return;
    if (m_LastNextLevel < nextLevel)
        m_LastNextMission = 0;
    m_LastNextLevel = Larger(m_LastNextLevel, nextLevel);
    m_LastNextMission = Larger(m_LastNextMission, nextMission);
    m_NeedsCardSave = true;
}

int CPlayerProfile::GetUnlockedLevel() { return m_CheatUnlockLevels ? 13 : m_LastUnlockedLevel; }

int CPlayerProfile::GetUnlockedMission() { return m_CheatUnlockLevels ? 99 : m_LastUnlockedMission; }

int CPlayerProfile::GetNextLevel()
{
    if (m_CheatUnlockLevels)
        return 13;
    // Without a next point yet, level 1; levels of 14 and above report 13.
    if (m_LastNextLevel < 0)
        return 1;
    return m_LastNextLevel >= 14 ? 13 : m_LastNextLevel;
}

int CPlayerProfile::GetNextMission() { return m_CheatUnlockLevels ? 99 : m_LastNextMission; }

void CPlayerProfile::RefreshLastUnlockedCombatMovie()
{
    if (IsHardModeUnlocked()) {
        m_lastUnlockedCombatMovie = 11;
        return;
    }
    // Counts the leading table entries already reached. Unlocked at (3, 2): {1,2}, {1,4} and {2,3}
    // pass on the lower level, {3,3} passes as 2 >= 3 - 1, {4,2} stops, giving 4. The {9999, 9999}
    // entry stops the count at 11 at most.
    int count = 0;
    while (count < NUM_COMBAT_MOVIE_UNLOCKS) {
        int level = COMBAT_TUTORIAL_MOVIES_UNLOCKS[count][0];
        int mission = COMBAT_TUTORIAL_MOVIES_UNLOCKS[count][1];
        bool reached = level < m_LastUnlockedLevel || (level == m_LastUnlockedLevel && m_LastUnlockedMission >= mission - 1);
        if (!reached)
            break;
        count++;
    }
    m_lastUnlockedCombatMovie = static_cast<s8>(count);
}

void CPlayerProfile::ReadCheckpointHead(u8 head[8])
{
    memset(head, 0, 8);
    StorageMgr* storage = g_pGame ? g_pGame->pStoreManager : nullptr;
    if (!storage || !storage->m_pData)
        return;
    // The header is read whatever pack 0's stored length: a cleared checkpoint
    // still names the level and mission it was cleared for.
    StoragePack* pack = storage->SetCurrentPack(0);
    pack->Reset();
    pack->SetStoredSize(StorageMgr::BLOCK_SIZE - StorageMgr::PACK0_AT);
    pack->Read(head, 8);
    // Restores pack 0's real stored length and rewinds it after the widened header read.
    pack->SetStoredSize(storage->PackSize(0));
    pack->Reset();
}

bool CPlayerProfile::CanContinue()
{
    StorageMgr* storage = g_pGame ? g_pGame->pStoreManager : nullptr;
    if (!storage || !storage->m_pData || storage->PackSize(0) <= 3)
        return false;
    u8 head[8];
    ReadCheckpointHead(head);
    // Bytes 0 to 3 hold the magic little-endian; byte 4 is the mission and byte 5 the level.
    u32 magic = head[0] | (head[1] << 8) | (head[2] << 16) | (u32(head[3]) << 24);
    return magic == CHECKPOINT_MAGIC && head[6] != 0 && head[7] == 0;
}

int CPlayerProfile::GetContinueLevel()
{
    u8 head[8];
    ReadCheckpointHead(head);
    int level = head[5];
    // Without a continuable checkpoint, level 0 is reported as 1.
    if (!CanContinue() && level < 2)
        level = 1;
    return level;
}

int CPlayerProfile::GetContinueMission()
{
    u8 head[8];
    ReadCheckpointHead(head);
    return head[4];
}

// Only level 1 with mission 0 counts as no campaign started; the mission is a byte, so it is never
// negative.
bool CPlayerProfile::IsCampaignInProgress() { return !(GetContinueLevel() == 1 && GetContinueMission() <= 0); }

int GetNextSwordUpgradeCost()
{
    CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    if (!profile)
        return -1;
    // Sword level 0 costs 75 and level 1 costs 150; at level 2 or more nothing is left to buy.
    switch (profile->m_nSwordUpgrade) {
    case 0:
        return 75;
    case 1:
        return 150;
    default:
        return -1;
    }
}

int CPlayerProfile::GetMaxHP()
{
    // Five slots at 60 health each give 300.
    return m_nMaxHealthSlots * GetLifeSlotHP();
}

void CPlayerProfile::SetMaxHP(int hp)
{
    // Integer division drops a partial slot: 250 health at 60 per slot keeps 4 slots.
    m_nMaxHealthSlots = hp / GetLifeSlotHP();
}
