// A save cut short by the death of the process: a child saves the profile and then
// the checkpoint over earlier saves and is killed at one system call after another
// (before and after each: opening, writing, syncing and closing the temporary file,
// the rename, whatever follows). After every kill each file reads as its previous
// save (none before the first save) or its new one, never as neither, and once a file
// has turned new it stays new for every later kill point.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameDirs.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class Outcome { Killed, Finished, Failed };

// Runs save() in a child traced by this process and kills the child at its stop-th
// system-call stop (the entry and the exit of a call are one stop each); Finished when
// the child ended first with save() true.
template <class Save> Outcome RunKilledAt(int stop, Save save)
{
    pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        _exit(save() ? 0 : 1); // no exit handlers: the leak checker would trace the child
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ADD_FAILURE() << "cannot trace the saving child: " << strerror(errno);
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        return Outcome::Failed;
    }
    int seen = 0;
    int pass = 0; // a signal the child was about to receive goes on to it
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(intptr_t(pass)));
        waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
        bool syscallStop = WSTOPSIG(status) == (SIGTRAP | 0x80);
        pass = syscallStop ? 0 : WSTOPSIG(status);
        if (syscallStop && seen++ == stop) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return Outcome::Killed;
        }
    }
}

Bytes Pattern(size_t n, int step)
{
    Bytes v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = uint8_t(i % 5 == 0 ? 0 : i * step);
    return v;
}

struct SaveKill : ::testing::Test {
    GameDirs dirs;
    cGame* game = nullptr;
    StorageMgr storage;
    CPlayerProfile profile;

    void SetUp() override
    {
        // A bare game object: the profile reads the sound settings from it.
        game = new cGame();
        g_pGame = game;
        ASSERT_EQ(storage.Init(), 0);
        game->pStoreManager = &storage;
        game->m_pPlayerProfile = &profile;
    }
    void TearDown() override
    {
        game->m_pPlayerProfile = nullptr;
        game->pStoreManager = nullptr;
        delete game;
        g_pGame = nullptr;
    }

    // The state the saves hold: a profile field and the checkpoint's pack 0.
    void SetState(int difficulty, const Bytes& checkpoint)
    {
        profile.m_nDifficulty = u8(difficulty);
        storage.ClearAllPacks();
        StoragePack* pack = storage.SetCurrentPack(0);
        pack->Reset();
        pack->Write(const_cast<uint8_t*>(checkpoint.data()), int(checkpoint.size()));
        storage.CommitPackChanges();
    }
    // The difficulty the game reads from "/Home/options.sav" (the first-start 0 when it
    // finds no profile there).
    int LoadedDifficulty()
    {
        CPlayerProfile loaded;
        game->m_pPlayerProfile = &loaded;
        loaded.m_nDifficulty = 99;
        loaded.LoadProfile(true);
        game->m_pPlayerProfile = &profile;
        return loaded.m_nDifficulty;
    }
    // Pack 0 as the game reads it from "/Home/data.sav", empty when it has no checkpoint.
    Bytes LoadedCheckpoint(size_t n)
    {
        StorageMgr loaded;
        if (loaded.Init() != 0 || loaded.LoadFromFile() != 0 || loaded.PackSize(0) == 0)
            return {};
        StoragePack* pack = loaded.SetCurrentPack(0);
        pack->Reset();
        Bytes out(n);
        pack->Read(out.data(), int(n));
        return out;
    }
    // A file as it was before the save: the bytes, or no file when they are empty.
    void Restore(const char* path, const Bytes& bytes)
    {
        if (bytes.empty())
            std::remove(dirs.Host(path).c_str());
        else
            dirs.Put(path, bytes);
    }

    // Kills the saving child at one system call after another until it finishes, and
    // reads both files after every kill. Without a previous save there are no files
    // before it, which the game reads as no profile and no checkpoint.
    void SweepKills(bool previous)
    {
        // The new saves' files, written here in full first, then the earlier saves.
        const Bytes oldCheckpoint = Pattern(700, 3), newCheckpoint = Pattern(2500, 7);
        SetState(2, newCheckpoint);
        ASSERT_EQ(profile.SaveProfile(), 1);
        ASSERT_EQ(storage.SaveToFile(), 0);
        const Bytes newProfileFile = dirs.Get(KFile_Save_Options), newCheckpointFile = dirs.Get(KFile_Save);
        Bytes oldProfileFile, oldCheckpointFile;
        if (previous) {
            SetState(1, oldCheckpoint);
            ASSERT_EQ(profile.SaveProfile(), 1);
            ASSERT_EQ(storage.SaveToFile(), 0);
            oldProfileFile = dirs.Get(KFile_Save_Options);
            oldCheckpointFile = dirs.Get(KFile_Save);
        }
        // The checkpoint reads back but for its held last byte.
        const size_t compared = oldCheckpoint.size() - 1;
        const Bytes oldRead = previous ? Bytes(oldCheckpoint.begin(), oldCheckpoint.begin() + compared) : Bytes{};
        const Bytes newRead(newCheckpoint.begin(), newCheckpoint.begin() + compared);
        const int oldDifficulty = previous ? 1 : 0; // 0: the first-start value
        Restore(KFile_Save_Options, oldProfileFile);
        Restore(KFile_Save, oldCheckpointFile);
        ASSERT_EQ(LoadedDifficulty(), oldDifficulty);
        ASSERT_EQ(LoadedCheckpoint(compared), oldRead);

        // What the child saves.
        SetState(2, newCheckpoint);
        auto save = [&] { return profile.SaveProfile() == 1 && storage.SaveToFile() == 0; };

        bool profileNew = false, checkpointNew = false, between = false;
        for (int stop = 0;; stop++) {
            // Every kill starts from the earlier saves; a temporary file left by the
            // last kill stays, as it would after a real one.
            Restore(KFile_Save_Options, oldProfileFile);
            Restore(KFile_Save, oldCheckpointFile);
            Outcome outcome = RunKilledAt(stop, save);
            ASSERT_NE(outcome, Outcome::Failed) << "kill point " << stop;
            SCOPED_TRACE("killed at system-call stop " + std::to_string(stop));

            Bytes profileFile = dirs.Get(KFile_Save_Options);
            ASSERT_TRUE(profileFile == oldProfileFile || profileFile == newProfileFile)
                << "the profile file is neither save";
            bool isNew = profileFile == newProfileFile;
            ASSERT_EQ(LoadedDifficulty(), isNew ? 2 : oldDifficulty) << "the game reads the profile file as it is";
            EXPECT_FALSE(profileNew && !isNew) << "the profile went back to the previous save";
            profileNew = isNew;

            Bytes checkpointFile = dirs.Get(KFile_Save);
            ASSERT_TRUE(checkpointFile == oldCheckpointFile || checkpointFile == newCheckpointFile)
                << "the checkpoint file is neither save";
            isNew = checkpointFile == newCheckpointFile;
            ASSERT_EQ(LoadedCheckpoint(compared), isNew ? newRead : oldRead) << "the game reads the checkpoint as it is";
            EXPECT_FALSE(checkpointNew && !isNew) << "the checkpoint went back to the previous save";
            checkpointNew = isNew;
            between |= profileNew && !checkpointNew;
            if (outcome == Outcome::Finished)
                break;
        }
        EXPECT_TRUE(profileNew && checkpointNew) << "a finished save leaves both new";
        EXPECT_TRUE(between) << "some kill fell between the two saves";
    }
};

} // namespace

TEST_F(SaveKill, EveryKillLeavesThePreviousOrTheNewSave)
{
    SweepKills(true);
}

TEST_F(SaveKill, EveryKillOfTheFirstSaveLeavesNoSaveOrTheNewOne)
{
    SweepKills(false);
}
