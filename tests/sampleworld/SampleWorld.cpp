/*
 * Builds a headless game on the build's sample data for tests. Each SampleWorld configures the
 * platform with a fresh temporary home folder and routes every log line into one file-wide list.
 * It then creates the game and its level and loads level 1's descriptor in the order the start-up
 * uses. A mission is brought up by LoadMission's load steps followed by InitMission's start steps,
 * which StartMission and StartSavingMission chain. Free helpers turn a figure's skinned boxes or
 * sword placeholder into level positions, pick direction keys against the camera offset and count
 * trigger sweeps.
 */
#include "SampleWorld.h"

#include <cstdlib>
#include <filesystem>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjSmp.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Storage/StorageMgr.h"
#include "platform/Platform.h"

namespace qvtest {

namespace {

// Shared by every SampleWorld and filled by the log sink. The constructor clears it, so Errors
// sees only lines logged since the latest world was made.
std::vector<std::string> s_log;

// The texture step's result once every texture is in, and how often it may be asked.
enum { TEXTURES_DONE = 1001, TEXTURE_STEPS_MAX = 1000 };

// Model units per centimetre of the figure's skin.
enum { BOX_VERTICES = 8, MODEL_UNITS_PER_CM = 8 };
// The figure's placeholder at the sword's tip.
enum { PH_SWORD_TIP = 6 };

} // namespace

Vector3d FigureBoxInTheLevel(CActorDummy* a, int box)
{
    a->m_pAnimation->BuildFrame();
    const ANIOBJ_MESHES* body = static_cast<CAniObjSmp*>(a->m_pAnimation->GetAniObj())->GetMesh(0);
    VEC sum;
    for (int k = 0; k < BOX_VERTICES; ++k) {
        const VEC v = CAniObjSmp::SkinSum(body, box * BOX_VERTICES + k);
        sum += VEC(v.x >> 17, v.y >> 17, v.z >> 17);
    }
    // The eight vertex sums, each shifted down by 17 bits, are divided by 64 (8 vertices times 8
    // units per cm): their mean in centimetres. That mean is then turned by the actor's heading
    // and moved to its position.
    const int units = BOX_VERTICES * MODEL_UNITS_PER_CM;
    Vector3d at(sum.x / units, sum.y / units, sum.z / units);
    at.RotateZ(a->dir);
    return at + a->position;
}

Vector3d BladeTipInTheLevel(CActorDummy* a)
{
    a->m_pAnimation->BuildFrame();
    MAT tip;
    // A negative result from the placeholder lookup falls back to the actor's own position.
    if (a->m_pAnimation->GetOrientedPlaceholder(tip, 0, PH_SWORD_TIP, 8) < 0)
        return a->position;
    // The matrix's translation row, shifted down by 8 bits, gives the tip's offset before it is
    // turned and placed like the boxes.
    Vector3d at(tip.m30 >> 8, tip.m31 >> 8, tip.m32 >> 8);
    at.RotateZ(a->dir);
    return at + a->position;
}

const std::string& SampleWorld::ResDir()
{
    // Set once, on the first call; an empty value makes every SampleWorld stop before creating
    // anything.
    static const std::string res = QV_SAMPLE_DATA_DIR;
    return res;
}

SampleWorld::SampleWorld(bool textures) : m_textures(textures)
{
    if (ResDir().empty())
        return;
    // mkdtemp fills in the XXXXXX in place. On failure m_home stays empty, so the destructor
    // removes nothing and ok() stays false.
    char pattern[] = "/tmp/qv_sample_home_XXXXXX";
    if (!mkdtemp(pattern))
        return;
    m_home = pattern;
    Platform::Config config;
    config.headless = true;
    config.resDir = ResDir().c_str();
    config.homeDir = m_home.c_str();
    // The platform is configured and the log captured before the game is constructed, so the game
    // starts on the headless configuration.
    Platform::Configure(config);
    s_log.clear();
    Platform::SetLogSink([](const char* line) { s_log.push_back(line); });

    game = new cGame();
    g_pGame = game;
    // As the application start and the start-up's string step do.
    if (!game->AllocBuffers() || !game->InitAppData() || game->InitStrings() != 0)
        return;
    game->ClearStateStack();
    // As the start-up loading state makes it.
    level = new Level();
    game->pLevel = level;
    if (level->m_objectsLibrary.Init() != 0 || level->initSceneObjects() != 0)
        return;
    if (textures && level->m_texturesLibrary.Init() != 0)
        return;
    // A new game starts at level 1, mission 0.
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    // m_ok becomes true only when every step above succeeded and the descriptor load returns 0.
    m_ok = game->LoadLevelDescriptor(1) == 0;
}

SampleWorld::~SampleWorld()
{
    delete game;
    g_pGame = nullptr;
    // The platform goes back to a default configuration with no log sink, so a later world starts
    // fresh. The temporary home is removed only when one was made.
    Platform::SetLogSink(nullptr);
    Platform::Configure(Platform::Config());
    if (!m_home.empty())
        std::filesystem::remove_all(m_home);
}

int SampleWorld::LoadMission(int mission)
{
    game->nCurrentMission = mission;
    // Steps run 0 to 4 in order and stop at the first nonzero code, which is returned.
    for (int step = 0; step <= 4; ++step)
        if (const int rc = level->LoadMission(mission, step))
            return rc;
    return 0;
}

CActorHero* SampleWorld::StartMission(int mission)
{
    if (LoadMission(mission) != 0 || InitMission() != 0)
        return nullptr;
    return level->HeroActor();
}

void SampleWorld::MakeStick()
{
    enum { STICK_X = 120, STICK_Y = 360 };
    if (!game->m_pInputJoystick)
        game->m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, true);
}

int SampleWorld::StartSavingMission(int mission)
{
    // The game frees the block.
    game->pStoreManager = new StorageMgr();
    if (int rc = game->pStoreManager->Init())
        return rc;
    game->pStoreManager->ClearAllPacks();
    if (int rc = LoadMission(mission))
        return rc;
    return InitMission();
}

int SampleWorld::InitMission()
{
    // The texture step counter is reset so step 3 starts from the first texture. Step 3 is skipped
    // for a world made without textures.
    game->m_nLevelLoadTexturesStep = 0;
    for (int step = 0; step <= 4; ++step) {
        if (step == 3 && !m_textures)
            continue;
        int rc = level->InitMission(step);
        // Step 3 is re-run while it returns a non-negative code other than 1001, at most 1000 more
        // times; for example 0, 0, 1001 passes after two retries. Still unfinished yields -1, and
        // a negative code from any step is returned as it is.
        for (int tries = 0; step == 3 && rc >= 0 && rc != TEXTURES_DONE && tries < TEXTURE_STEPS_MAX; ++tries)
            rc = level->InitMission(step);
        if (rc < 0 || (step == 3 && rc != TEXTURES_DONE))
            return rc < 0 ? rc : -1;
    }
    return 0;
}

CActorHuman* SampleWorld::FirstNpcOfKind(int kind) const
{
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        // Empty slots in the human actor table are skipped.
        if (npc && npc->m_actorType == kind)
            return npc;
    }
    return nullptr;
}

int KeyToward(const CActorHero* hero, int heading)
{
    static const struct {
        int key, dir;
    } keys[] = {{Key_DOWN, 0}, {Key_RIGHT, 1024}, {Key_UP, 2048}, {Key_LEFT, 3072}};
    for (const auto& k : keys)
        if (((k.dir + hero->dir_offset) & 4095) == heading)
            return k.key;
    return 0;
}

int SweepsUntilTheMissionEnds(Level* level, int most)
{
    int sweeps = 0;
    // The limit is checked before each sweep, so up to most + 1 sweeps run. A level already
    // switching gives 0, and most + 1 means it never ended within the limit.
    for (; sweeps <= most && level->m_switchingLevels == 0; ++sweeps)
        level->UpdateTrigger(0, 0);
    return sweeps;
}

std::vector<std::string> SampleWorld::Errors() const
{
    std::vector<std::string> errors;
    // rfind from position 0 matches only at the start, so only lines that begin with the tag
    // count.
    for (const std::string& line : s_log)
        if (line.rfind("[Exception]", 0) == 0)
            errors.push_back(line);
    return errors;
}

} // namespace qvtest
