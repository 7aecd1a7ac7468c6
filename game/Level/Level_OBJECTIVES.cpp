// The shared scene objects of the mission's overlays: the objective arrow, the 3D
// icons, the sword and block sparkles, the dizzy stars, the blob shadow and the
// orb sparkle, made while the mission loads.
#include "Game.h"
#include "Level/Level.h"
#include "SceneObject.h"

namespace {

enum { ERR_ALLOC = -1, ERR_LOAD = -2 };

enum {
    OBJ_ARROW = 65,
    ARROW_SCALE = 220,
    OBJ_SHADOW = 22,
    SHADOW_SCALE = 192,
    SHADOW_Z = 10,
    OBJ_ATTACK_SPARKLES1 = 170,
    OBJ_ATTACK_SPARKLES2 = 221,
    OBJ_ATTACK_SPARKLES3 = 222,
    OBJ_BLOCK_SPARKLES = 55,
    OBJ_DIZZY_STARS = 54,
    OBJ_FAIRY_BOTTOM = 168,
    OBJ_FAIRY_BLUE = 36,
    OBJ_FAIRY_RED = 167,
    OBJ_FAIRY_RED_CENTRE = 169,
    FAIRY_BLUE2_FRAME = 8192,
    FAIRY_BLUE3_FRAME = 16384,
    // The sleepy icon of the first mission of level 1 is a model of its own.
    OBJ_SLEEPY_LEVEL1 = 223,
};

// What each 3D icon is made of. flag20: 1 set, -1 cleared, 0 left alone; scale 0
// leaves the object's own scale.
struct IconSpec {
    int type;
    int flag20;
    int scale;
};
const IconSpec ICONS[Level::NUM_3D_ICONS] = {
    {0, 0, 0},     {68, 0, 0},  {67, 0, 0}, {87, 1, 51},  {88, 1, 51},
    {89, 1, 51},   {90, -1, 256}, {91, 1, 51}, {149, 1, 76}, {163, 1, 51},
};

// Replaces the object in `slot` by a new loaded object of `type`: 0, `allocErr`
// or `loadErr`. A failed load leaves the object in the slot for the clear.
int MakeObject(StaticSceneObject*& slot, int type, int allocErr, int loadErr)
{
    delete slot;
    slot = new StaticSceneObject(type, 0);
    if (!slot)
        return allocErr;
    return slot->Load(type, true) < 0 ? loadErr : 0;
}

void FreeObject(StaticSceneObject*& slot)
{
    delete slot;
    slot = nullptr;
}

} // namespace

int Level::InitObjectiveArrow()
{
    int rc = MakeObject(m_objective_arrow, OBJ_ARROW, ERR_ALLOC, ERR_LOAD);
    if (rc == 0)
        m_objective_arrow->GetMatrix()->Scale(ARROW_SCALE);
    return rc;
}

int Level::InitShadow()
{
    int rc = MakeObject(m_shadow, OBJ_SHADOW, -1, -2);
    if (rc == 0)
        m_shadow->GetMatrix()->Scale(SHADOW_SCALE).Translate(0, 0, SHADOW_Z);
    return rc;
}

int Level::Init3DIcons()
{
    // Made once and kept for the missions that follow.
    if (m_icon_objects && m_icon_objects[NUM_3D_ICONS - 1])
        return 0;
    if (!m_icon_objects) {
        m_icon_objects = new StaticSceneObject*[NUM_3D_ICONS]();
        if (!m_icon_objects)
            return ERR_ALLOC;
    }
    const bool level1Mission0 = pGame && pGame->nCurrentLevel == 1 && pGame->nCurrentMission == 0;
    for (int icon = 1; icon < NUM_3D_ICONS; ++icon) {
        const IconSpec& spec = ICONS[icon];
        const int type = icon == 8 && level1Mission0 ? OBJ_SLEEPY_LEVEL1 : spec.type;
        int rc = MakeObject(m_icon_objects[icon], type, ERR_ALLOC, ERR_LOAD);
        if (rc != 0)
            return rc;
        StaticSceneObject* o = m_icon_objects[icon];
        if (spec.flag20 > 0)
            o->setObjectFlag(SceneObject::FLAG_FACE_CAMERA_300);
        else if (spec.flag20 < 0)
            o->clearObjectFlag(SceneObject::FLAG_FACE_CAMERA_300);
        if (spec.scale)
            o->SetScale((u16)spec.scale);
    }
    return 0;
}

StaticSceneObject* Level::Get3DIcon(int icon)
{
    return m_icon_objects && icon > 0 && icon < NUM_3D_ICONS ? m_icon_objects[icon] : nullptr;
}

int Level::InitEffectObjects()
{
    // Made once and kept for the missions that follow.
    if (m_dizzy_stars)
        return 0;
    struct {
        StaticSceneObject** slot;
        int type;
        int scale;
    } const effects[] = {
        {&m_attack_sparkles1, OBJ_ATTACK_SPARKLES1, 768},
        {&m_attack_sparkles2, OBJ_ATTACK_SPARKLES2, 768},
        {&m_attack_sparkles3, OBJ_ATTACK_SPARKLES3, 256},
        {&m_block_sparkles, OBJ_BLOCK_SPARKLES, 320},
        {&m_dizzy_stars, OBJ_DIZZY_STARS, 0},
    };
    for (const auto& e : effects) {
        int rc = MakeObject(*e.slot, e.type, ERR_ALLOC, ERR_LOAD);
        if (rc != 0) {
            // The dizzy stars mark the set as made: a half-made set is made again.
            FreeObject(m_dizzy_stars);
            return rc;
        }
        if (e.scale)
            (*e.slot)->SetScale((u16)e.scale);
    }
    m_dizzy_stars->InitAnimation(0, 1, 0, 0);
    return 0;
}

int Level::FairyDust_Init()
{
    int rc = MakeObject(m_FairyDustBottomPart, OBJ_FAIRY_BOTTOM, -1, -2);
    if (rc == 0)
        rc = MakeObject(m_FairyDustBlueOrb, OBJ_FAIRY_BLUE, -3, -4);
    if (rc == 0)
        rc = MakeObject(m_FairyDustRedOrb, OBJ_FAIRY_RED, -5, -6);
    if (rc == 0 && (rc = MakeObject(m_FairyDustBlueOrb2, OBJ_FAIRY_BLUE, -3, -4)) == 0)
        m_FairyDustBlueOrb2->SetFrame(FAIRY_BLUE2_FRAME);
    if (rc == 0 && (rc = MakeObject(m_FairyDustBlueOrb3, OBJ_FAIRY_BLUE, -3, -4)) == 0)
        m_FairyDustBlueOrb3->SetFrame(FAIRY_BLUE3_FRAME);
    if (rc == 0)
        rc = MakeObject(m_FairyDustRedCenter, OBJ_FAIRY_RED_CENTRE, -1, -2);
    return rc;
}

void Level::FreeEffectObjects()
{
    FreeObject(m_objective_arrow);
    if (m_icon_objects) {
        for (int i = 0; i < NUM_3D_ICONS; ++i)
            FreeObject(m_icon_objects[i]);
        delete[] m_icon_objects;
        m_icon_objects = nullptr;
    }
    FreeObject(m_attack_sparkles1);
    FreeObject(m_attack_sparkles2);
    FreeObject(m_attack_sparkles3);
    FreeObject(m_block_sparkles);
    FreeObject(m_dizzy_stars);
    FreeObject(m_shadow);
    FreeObject(m_FairyDustBottomPart);
    FreeObject(m_FairyDustBlueOrb);
    FreeObject(m_FairyDustRedOrb);
    FreeObject(m_FairyDustBlueOrb2);
    FreeObject(m_FairyDustBlueOrb3);
    FreeObject(m_FairyDustRedCenter);
}
