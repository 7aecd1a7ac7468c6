// The running mission's frame drawing: the fog transition, the instances near the
// hero, the actors, the transparent meshes (queued while drawing, sorted by depth
// and flushed at three points) and the death veil over which the hero is redrawn.
#include "Level/Level.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/CActor.h"
#include "Actors/Entities/CFireball.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Human/CActorHuman.h"
#include "CTrailMesh.h"
#include "Effects/CParticleEngine.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Effects/ParticleManager.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3DGL/Lib3DGL.h"
#include "SceneObject.h"
#include "Sprite.h"
#include "common/StringManager.h"

#include <GLES/gl.h>
#include <cstring>

namespace {
enum {
    // Same bit as the RENDER_FLAGS used by FairyDust_Render.
    RF_CULL_FACES = 1 << 25,
    INSTANCE_RANGE = 2000,
    NPC_RANGE = 1600,
    DEATH_VEIL_FRAMES = 30,
    MAX_DRAWN_NPCS = 256,
    MAX_FAIRIES = 50,
    SLOT_MENU_SHEET = 18,
    FRAME_SAVED_BANNER = 84,
    BANNER_X = 240,
    BANNER_X_COMBAT = 270,
    BANNER_Y = 320,
};

bool IsHeroDown(int state)
{
    // The hero is left out of the normal character pass in these states, and render() draws the
    // death veil and then redraws him over it.
    return state == ZabrinState::DYING || state == ZabrinState::DEAD || state == ZabrinState::FAILURE;
}

void Set3DState()
{
    // Used at frame start and again after the veil's 2D pass, which changes depth and blend state.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Colour channel or intensity on its way from `from` to `to` at step/total.
int Blend(int from, int to, int step, int total)
{
    // Integer division truncates, so going from 0 to 255 at step 1 of 4 gives 63, and step ==
    // total gives exactly `to`.
    return from + (to - from) * step / total;
}
} // namespace

// Hoare-partition quicksort of the index array only, largest depth value first; the meshes and
// matrices stay in place. Ranges outside the queued count are ignored.
void Level::QuickSortAlphaMesshes(int l, int r)
{
    if (l < 0 || r >= m_nAlphaMeshes || l >= r)
        return;
    int i = l, j = r;
    const int pivot = m_pAlphaDepthValue[m_pAlphaMeshesSortIndex[(l + r) / 2]];
    while (i <= j) {
        while (i < r && m_pAlphaDepthValue[m_pAlphaMeshesSortIndex[i]] > pivot)
            ++i;
        while (j > l && m_pAlphaDepthValue[m_pAlphaMeshesSortIndex[j]] < pivot)
            --j;
        if (i <= j) {
            const int t = m_pAlphaMeshesSortIndex[i];
            m_pAlphaMeshesSortIndex[i] = m_pAlphaMeshesSortIndex[j];
            m_pAlphaMeshesSortIndex[j] = t;
            ++i;
            --j;
        }
    }
    if (l < j)
        QuickSortAlphaMesshes(l, j);
    if (i < r)
        QuickSortAlphaMesshes(i, r);
}

void Level::FlushAlphaMeshesList()
{
    // The count is reset even when nothing can be drawn, so entries never carry over into the next
    // frame.
    if (m_nAlphaMeshes <= 0 || !pLib3D) {
        m_nAlphaMeshes = 0;
        return;
    }
    QuickSortAlphaMesshes(0, m_nAlphaMeshes - 1);
    pLib3D->PushMatrix();
    // Remembers the kind of the last entry so that GL texture state is set only when the kind
    // changes.
    enum { NONE, MESH, PARTICLE } previous = NONE;
    for (int n = 0; n < m_nAlphaMeshes; ++n) {
        const int e = m_pAlphaMeshesSortIndex[n];
        const int instance = m_particleInstancesIds[e];
        int manager = -1;
        // An entry is drawn through a particle manager when its instance's object type matches one
        // in m_particleManagerIds; every other entry is drawn as a mesh.
        if (instance >= 0 && instance < nInstances && pInstances && pInstances[instance]) {
            const int type = pInstances[instance]->getObjectType();
            for (int k = 0; k < NUM_PARTICLE_MANAGERS && manager < 0; ++k)
                if (m_particleManagerIds[k] == type)
                    manager = k;
        }
        if (manager < 0) {
            if (previous != MESH) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Colour is texture times vertex colour, and alpha is texture times the
                // texture-environment constant.
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
                glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_CONSTANT);
            }
            previous = MESH;
            if (m_pAlphaMeshes[e]) {
                pLib3D->CurrentMatrix()->Load(&m_pAlphaMeshesTM[e]);
                m_pAlphaMeshes[e]->renderAlpha(pLib3D);
            }
            continue;
        }
        if (previous != PARTICLE)
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        previous = PARTICLE;
        // On level 1, mission 2, particle entries draw nothing but still switch the texture mode.
        const bool hidden = pGame->nCurrentLevel == 1 && pGame->nCurrentMission == 2;
        // m_particleRendered lets each instance's system draw once per frame, even when several of
        // its entries are queued; render() clears it at frame start.
        if (!hidden && m_particleRendered && !m_particleRendered[instance] && mPM[manager]) {
            pLib3D->CurrentMatrix()->Load(&m_pAlphaMeshesTM[e]);
            mPM[manager]->render_systems(nullptr);
            m_particleRendered[instance] = 1;
        }
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthMask(GL_TRUE);
    pLib3D->PopMatrix();
    m_nAlphaMeshes = 0;
}

void Level::DrawCityName()
{
    if (m_savedMissionTimer < 0)
        return;
    // Counts down once per frame; the banner shows until the timer drops below zero, and the count
    // continues even when the sheet is missing.
    --m_savedMissionTimer;
    Sprite* sheet = pGame->pSprites ? pGame->pSprites[SLOT_MENU_SHEET] : nullptr;
    if (!sheet)
        return;
    const int lang = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : 0;
    // Further right while the hero fights with the sword.
    CActorHero* hero = HeroActor();
    const int x = hero && hero->IsInCombat() ? BANNER_X_COMBAT : BANNER_X;
    // The sheet holds one banner frame per language, starting at FRAME_SAVED_BANNER.
    sheet->PaintFrame(FRAME_SAVED_BANNER + lang, x, BANNER_Y, 0);
}

// NPCs by their current animation id, smallest first.
static void QuickSortNPC(CActorHuman** npcs, int l, int r)
{
    if (l >= r)
        return;
    int i = l, j = r;
    // Sorts ascending by the animation id read as s16, and every entry must be non-null.
    const s16 pivot = (s16)npcs[(l + r) / 2]->GetCurrentAnim();
    while (i <= j) {
        while (i < r && (s16)npcs[i]->GetCurrentAnim() < pivot)
            ++i;
        while (j > l && (s16)npcs[j]->GetCurrentAnim() > pivot)
            --j;
        if (i <= j) {
            CActorHuman* t = npcs[i];
            npcs[i] = npcs[j];
            npcs[j] = t;
            ++i;
            --j;
        }
    }
    if (l < j)
        QuickSortNPC(npcs, l, j);
    if (i < r)
        QuickSortNPC(npcs, i, r);
}

void Level::RenderActorList(int type, bool onlyActive, bool onlyInitialWPEnabled)
{
    for (int i = 0; actors[type] && i < nb_of_actors[type]; ++i) {
        CActor* a = actors[type][i];
        // onlyActive drops inactive actors, and onlyInitialWPEnabled drops those whose initial
        // waypoint is disabled.
        if (!a || (onlyActive && !a->IsActive()) || (onlyInitialWPEnabled && !a->IsInitialWPEnabled()))
            continue;
        a->Render(pLib3D);
    }
}

void Level::RenderInstances(bool cutscene, int heroX)
{
    // Near the hero only, except during the cutscenes that show the whole level.
    const bool wholeLevel = cutscene && !(pGame->nCurrentLevel == 9 && pGame->nCurrentMission == 0 &&
                                          (m_cutscene_sceneId == 2 || m_cutscene_sceneId == 11));
    for (int i = 0; i < nInstances && pInstances; ++i) {
        SceneObject* inst = pInstances[i];
        if (!inst)
            continue;
        if (wholeLevel) {
            inst->Render(pLib3D, RF_CULL_FACES);
            continue;
        }
        // Drawn, and marked visible (a trap sounds only then), when its box's x
        // range meets the hero's window, given in the instance's own x. Every
        // placed instance is a StaticSceneObject (the mission load makes them).
        const int lo = heroX - inst->posX() - INSTANCE_RANGE, hi = heroX + INSTANCE_RANGE - inst->posX();
        StaticSceneObject* placed = static_cast<StaticSceneObject*>(inst);
        placed->m_IsVisible = placed->m_boundingBox.maxX >= lo && placed->m_boundingBox.minX <= hi;
        if (placed->m_IsVisible)
            inst->RenderEx(pLib3D, RF_CULL_FACES, lo, hi, i, inst->getObjectType());
    }
}

int Level::RenderProps(CActor** fairies, int maxFairies)
{
    // Trigger objects have no mesh: they show as fairy dust once the list is flushed.
    // The object in the hero's hands is drawn with the hero.
    int nbFairies = 0;
    CActorHero* hero = HeroActor();
    const CActor* carried = hero ? hero->m_attachedObject : nullptr;
    // Returns the number of triggers collected. Triggers beyond maxFairies are neither drawn nor
    // collected.
    for (int i = 0; actors[ACTOR_TYPE_LEVEL_OBJECT] && i < nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i) {
        CActor* a = actors[ACTOR_TYPE_LEVEL_OBJECT][i];
        if (!a || !a->IsActive() || a == carried)
            continue;
        if (a->m_actorType == LevelObject::KIND_TRIGGER) {
            if (nbFairies < maxFairies)
                fairies[nbFairies++] = a;
            continue;
        }
        a->Render(pLib3D);
    }
    for (CTrailMesh* trail : m_Trails)
        if (trail)
            trail->render(pLib3D, RF_CULL_FACES, 1);
    for (CFireball* fireball : m_fireballs)
        if (fireball && fireball->m_isUsed)
            fireball->Render(pLib3D);
    for (int i = 0; m_tars && i < m_numTarpits; ++i)
        if (m_tars[i])
            m_tars[i]->Render(pLib3D);
    RenderChests();
    // Only active supply boxes are drawn.
    RenderActorList(ACTOR_TYPE_SUPPLY_BOX, true, false);
    return nbFairies;
}

void Level::RenderCharacters(bool cutscene, int heroX)
{
    if (cutscene) {
        // In cutscenes only the cutscene's own characters are drawn; humans among them are marked
        // visible.
        for (int n = 0; n < m_cutsceneMgr.m_nCharacters && n < CCutsceneManager::MAX_CHARACTERS; ++n) {
            CActor* a = m_cutsceneMgr.m_pCharacters[n];
            if (!a || !a->IsActive())
                continue;
            if (a->GetActorType() == ACTOR_TYPE_HUMAN)
                static_cast<CActorHuman*>(a)->m_IsVisible = 1;
            a->Render(pLib3D);
        }
        return;
    }
    // NPCs near the hero in x, drawn by animation so that alike ones follow each other.
    CActorHuman* shown[MAX_DRAWN_NPCS];
    int count = 0;
    for (int i = 0; actors[ACTOR_TYPE_HUMAN] && i < nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc)
            continue;
        const int dx = npc->position.x - heroX;
        const bool near = npc->IsActive() && dx <= NPC_RANGE && dx >= -NPC_RANGE;
        // Every NPC's visibility is rewritten each frame, and NPCs past the MAX_DRAWN_NPCS cap are
        // marked not visible.
        npc->m_IsVisible = near && count < MAX_DRAWN_NPCS ? 1 : 0;
        if (npc->m_IsVisible)
            shown[count++] = npc;
    }
    // With no NPCs shown, r is -1 and the sort returns at once.
    QuickSortNPC(shown, 0, count - 1);
    for (int i = 0; i < count; ++i)
        shown[i]->Render(pLib3D);
    CActorHero* hero = HeroActor();
    // A downed hero is drawn later, over the death veil.
    if (hero && !IsHeroDown(hero->getState()))
        hero->Render(pLib3D);
}

void Level::RenderPresetEmitters()
{
    for (CParticleEngine*& emitter : pParticles) {
        if (!emitter)
            continue;
        emitter->draw(pLib3D);
        // A nonzero result means the effect has finished. Its engine is deactivated and the slot
        // emptied so that setParticles can reuse both.
        if (emitter->updateParticles()) {
            emitter->setActive(false);
            emitter = nullptr;
        }
    }
}

void Level::SetUpFog()
{
    CLib3D& lib = *pLib3D;
    lib.b_use_fog = 1;
    // Equal near and far distances turn fog off.
    if (lib.m_val_fog_near_cm_ds == lib.m_val_fog_far_cm_ds) {
        glDisable(GL_FOG);
    } else {
        lib.TransformFogForWindows();
        const GLfloat colour[4] = { lib.getFogColorR(), lib.getFogColorG(), lib.getFogColorB(), lib.getFogColorA() };
        glFogfv(GL_FOG_COLOR, colour);
        // The density comes from the current first intensity, so a value of 256 gives 0.5.
        glFogf(GL_FOG_DENSITY, lib.m_current_first_intensity / 512.0f);
        glFogx(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, (GLfloat)lib.m_val_fog_near_cm_ds);
        glFogf(GL_FOG_END, (GLfloat)lib.m_val_fog_far_cm_ds);
        glHint(GL_FOG_HINT, GL_FASTEST);
        glEnable(GL_FOG);
    }
    lib.b_use_fog = 0;
}

void Level::render()
{
    if (!pLib3D)
        return;
    // The per-instance particle flags and queued ids are cleared so that FlushAlphaMeshesList
    // starts the frame with no system drawn.
    if (m_particleRendered && nInstances > 0)
        memset(m_particleRendered, 0, (size_t)nInstances);
    for (int& id : m_particleInstancesIds)
        id = -1;
    // A pose built last frame is not this frame's, even for the same key.
    CAniMgr::ClearCurrentQuats();

    CLib3D& lib = *pLib3D;
    // Advances the fog transition one step per frame. Each channel moves from the initial colour
    // to the desired one while the alpha byte stays from the initial colour; 0x000000 to 0x0000FF
    // over 4 steps gives blue 63 at step 1 and 255 at step 4. At the last step the desired values
    // become the initial ones, so the transition stops.
    if (lib.m_current_step < lib.m_total_steps && lib.m_total_steps > 0) {
        const int step = ++lib.m_current_step, total = lib.m_total_steps;
        const int from = lib.m_initial_color, to = lib.m_desired_color;
        const int r = Blend((from >> 16) & 0xFF, (to >> 16) & 0xFF, step, total);
        const int g = Blend((from >> 8) & 0xFF, (to >> 8) & 0xFF, step, total);
        const int b = Blend(from & 0xFF, to & 0xFF, step, total);
        lib.setFogColor(((u32)from & 0xFF000000u) | ((u32)r << 16) | ((u32)g << 8) | (u32)b);
        lib.m_current_start_intensity = Blend(lib.m_start_intensity, lib.m_desired_start_intensity, step, total);
        lib.m_current_first_intensity = Blend(lib.m_first_intensity, lib.m_desired_first_intensity, step, total);
        lib.m_current_second_intensity = Blend(lib.m_second_intensity, lib.m_desired_second_intensity, step, total);
        if (step == total) {
            lib.m_initial_color = lib.m_desired_color;
            lib.m_start_intensity = lib.m_desired_start_intensity;
            lib.m_first_intensity = lib.m_desired_first_intensity;
            lib.m_second_intensity = lib.m_desired_second_intensity;
        }
    }

    lib.BeginRendering(480, 320, g_bDrawInTexture);
    // The queue is emptied here, so only meshes queued during this frame are drawn.
    m_nAlphaMeshes = 0;
    // Screen places are computed before drawing so that DrawObjectives uses this frame's
    // positions.
    ComputeObjectivesScreenPositions();
    UpdateTarget1();
    Set3DState();

    CActorHero* hero = HeroActor();
    const int heroX = hero ? hero->position.x : 0;
    const bool cutscene = IsCutscenePlaying();
    const bool heroDown = hero && IsHeroDown(hero->getState());
    RenderInstances(cutscene, heroX);
    CActor* fairies[MAX_FAIRIES];
    const int nbFairies = RenderProps(fairies, MAX_FAIRIES);
    RenderCharacters(cutscene, heroX);
    RenderActorList(ACTOR_TYPE_GRAPPLING_POINT, false, true);
    RenderActorList(ACTOR_TYPE_ROPE, false, true);
    RenderActorList(ACTOR_TYPE_PENDUL, true, false);
    RenderPresetEmitters();
    SetUpFog();

    DrawEffectObjects();
    if (m_pFootPrints)
        m_pFootPrints->Render(pLib3D);
    if (m_weatherManager)
        m_weatherManager->render(pLib3D);
    DrawDamageEffect();
    DrawTunelEffect();
    DrawCityName();
    pGame->Lifebar_Paint();
    DrawObjectives();
    UpdateFairyDust();

    // Each flush draws what has been queued so far, so transparent meshes come out in batches
    // placed among the later draws.
    FlushAlphaMeshesList();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (hero && !IsCutscenePlaying())
        hero->RenderWeaponTrail(pLib3D);
    DrawTarget();
    if (pGame->m_pInputJoystick && !IsCutscenePlaying() && !(hero && hero->getState() == ZabrinState::HAWK_QUORVANATE)) {
        pGame->m_pInputJoystick->UpdateJoystick();
        pGame->m_pInputJoystick->RenderJoystick();
    }
    if (m_pPotionsMgr)
        m_pPotionsMgr->Render();
    for (int i = 0; i < nbFairies; ++i)
        FairyDust_Render(fairies[i]->position, fairies[i]->m_transparencyValue / 256);
    FlushAlphaMeshesList();
    if (hero && !heroDown) {
        DrawObjectives3D();
        FlushAlphaMeshesList();
    }

    if (!heroDown) {
        // While the hero is up, the counter is held at 30, so each death's veil starts fully
        // transparent.
        deathCounter = DEATH_VEIL_FRAMES;
        return;
    }
    if (deathCounter > 0)
        --deathCounter;
    if (g_lib3DGL) {
        glDepthMask(GL_FALSE);
        // The veil's alpha is (30 - counter) * 255 / 30 over black: 8 at counter 29 and 255 at
        // counter 0.
        g_lib3DGL->setColor(((u32)((DEATH_VEIL_FRAMES - deathCounter) * 255 / DEATH_VEIL_FRAMES) << 24));
        g_lib3DGL->fillRect(0, 0, 480, 320);
        g_lib3DGL->setColor(0xFFFFFFFF);
        g_lib3DGL->Flush2D();
    }
    // Depth writes back on before the clear, which they mask: the world's depth
    // would otherwise hide the hero behind whatever stood in front of him.
    lib.BeginRendering(480, 320, false);
    Set3DState();
    glClear(GL_DEPTH_BUFFER_BIT);
    // hero is non-null here, since heroDown needs a hero.
    hero->Render(pLib3D);
    FlushAlphaMeshesList();
}
