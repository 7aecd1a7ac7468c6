/*
 * Sets up a crate actor whose model follows its content kind, and keeps a matching axis-aligned
 * collision box in the rigid world. Init places the crate on the terrain, loads the model, sizes
 * the box from the first mesh's bounds and registers it. The destructor unregisters the box before
 * freeing it.
 */
#include "Actors/Entities/SupplyBox.h"

#include "Actors/ActorLevel.h"
#include "Actors/Entities/LevelObject.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/RigidWorld.h"

SupplyBox::SupplyBox() : m_numObjects(0), m_objectsInCrateType(0), m_collisionBox(nullptr)
{
    actor_type = ACTOR_TYPE_SUPPLY_BOX;
}

SupplyBox::~SupplyBox()
{
    // The box is taken out of the world before it is deleted, so the world holds no pointer to
    // freed memory.
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (world && m_collisionBox)
        world->RemoveDynamicAABOX(m_collisionBox);
    delete m_collisionBox;
}

int SupplyBox::ModelOf(int kind)
{
    switch (kind) {
    case LevelObject::KIND_LIFE_ORB: return MODEL_LIFE;
    case LevelObject::KIND_TORCH: return MODEL_TORCHES;
    case LevelObject::KIND_ARROW: return MODEL_ARROWS;
    case LevelObject::KIND_BOMB: return MODEL_BOMBS;
    case LevelObject::KIND_SMOKE_BOMB: return MODEL_SMOKE_BOMBS;
    // Any kind not listed, daggers included, uses the dagger model.
    default: return MODEL_DAGGERS;
    }
}

int SupplyBox::Init(int x, int y, int z, int objectsInCrateType, int numObjects)
{
    actor_type = ACTOR_TYPE_SUPPLY_BOX;
    // The terrain height is probed from GROUND_PROBE cm above z, so the crate lands on the ground
    // beneath that point.
    position = Vector3d(x, y, pLevel ? pLevel->getTerrainHeight(x, y, z + GROUND_PROBE) : z);
    m_objectsInCrateType = objectsInCrateType;
    m_numObjects = numObjects;
    Load(ModelOf(objectsInCrateType));
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    // On a second Init the old box is unregistered before it is resized and added again, so it is
    // never in the world twice.
    if (world && m_collisionBox)
        world->RemoveDynamicAABOX(m_collisionBox);
    if (!m_collisionBox)
        m_collisionBox = new RigidAABOX();
    if (!m_collisionBox)
        return 0;
    for (int& code : m_collisionBox->mat_id_face)
        code = RIGID_CODE_DYNAMIC;
    // Box bounds are the crate position plus the first mesh's extents, converted from cm to 16.16
    // metres. Without a mesh, the box shrinks to the crate's position.
    const CMesh* m = nMeshes > 0 ? pMeshes[0] : nullptr;
    auto toMetres = [](int cm) { return (int)(((long long)cm << 16) / 100); };
    AABOX& b = m_collisionBox->bb;
    b.minX = toMetres(position.x + (m ? m->m_min_x : 0));
    b.maxX = toMetres(position.x + (m ? m->m_max_x : 0));
    b.minY = toMetres(position.y + (m ? m->m_min_y : 0));
    b.maxY = toMetres(position.y + (m ? m->m_max_y : 0));
    b.minZ = toMetres(position.z + (m ? m->m_min_z : 0));
    b.maxZ = toMetres(position.z + (m ? m->m_max_z : 0));
    if (world)
        world->AddDynamicAABOX(m_collisionBox);
    return 0;
}

int SupplyBox::Render(CLib3D* lib)
{
    if (!lib)
        return 0;
    CMatrix44* m = lib->PushMatrix();
    CMatrix44 t;
    t.DefTranslate(position.x, position.y, position.z);
    m->Mult(&t);
    t.DefRotateZ(dir);
    m->Mult(&t);
    // The draw depth passed to each mesh is derived from the crate's y (y * 16).
    const int depth = position.y * 16;
    for (int i = 0; i < nMeshes; ++i)
        if (pMeshes[i])
            pMeshes[i]->render(lib, RF_CULL, 1, depth, -1, -1, -1);
    lib->PopMatrix();
    return 0;
}
