// The hero's model for tests and the sample data set: object 0 of the objects
// library, a skeletal character with a clip for every animation id of the
// character animation list, each of a plausible length, its limbs moving as the
// id says (HeroMotion.h). Walks and runs play in place (the physics moves the
// hero); the moves whose end leaves him elsewhere carry him there. Its mesh is a figure of
// coloured boxes about 1.8 m tall (head, hair, torso, arms, hands, legs, boots),
// each skinned to its limb's bone (HeroSkeleton.h); the placeholders ride the
// limbs they belong to. The written entry stores its box table. One
// builder, shared by the tests and tools/mkdata.
#pragma once
#include <cstdint>
#include <vector>

#include "KeyedObjectWriter.h"
#include "ObjectWriter.h"

namespace datakit {

enum {
    HERO_OBJECT_ID = 0,
    HERO_ANIM_COUNT = 467,  // animation ids 0..466
    // Root motion units per centimetre: characters are drawn at 32/256 and the
    // actor turns root offsets into centimetres by 1/16.
    HERO_ROOT_UNITS_PER_CM = 16,
    // Placeholders (oriented and unoriented) of the skinned mesh: the chest, the
    // hands, the carrying points, the sword's tip, the soles and where the hero
    // stands for a paired move.
    HERO_PLACEHOLDERS = 17
};

struct HeroClip {
    int frames = 20;       // frame count of the player (keys - 1)
    int travelUnits = 0;   // root travel over the clip toward the facing (-y), in root units
};

// Length and root motion of one animation id (0..466; others get the default).
HeroClip HeroClipOf(int anim);

SkelObject BuildHeroModel();
// The library entry bytes of object 0.
std::vector<uint8_t> WriteHeroModel();

// The shared human model with the NPCs' appearances: the hero model's mesh 0
// followed by sub-meshes 1..195, so that every appearance's range of sub-meshes
// exists. Each run of 15 (1..15, 16..30, ...) is one figure of its own colour
// and build, its pieces rigid on the limbs they belong to, so guards, archers and
// the civilian outfits look apart and move as the hero does; the looks drawn with mesh 0 in a material of their own (the sword
// master's, the generic axe guard's, ...) find the figure again in that material
// with a tunic of its own colour.
enum { CHARACTER_MESH_COUNT = 196, CHARACTER_GROUP = 15 };
// Vertex colour (0x00BBGGRR) and half width (object units) of a sub-mesh.
uint32_t CharacterMeshColour(int mesh);
int CharacterMeshHalfWidth(int mesh);
SkelObject BuildCharacterModel();
std::vector<uint8_t> WriteCharacterModel();

// The NPCs' carried objects as small still models: swords 17 and 71, crossbow
// 42, axe 60 (a haft and a head), shield 79.
enum { NPC_OBJ_SWORD = 17, NPC_OBJ_CROSSBOW = 42, NPC_OBJ_AXE = 60, NPC_OBJ_SWORDMASTER_SWORD = 71,
       NPC_OBJ_SHIELD = 79 };
std::vector<LibraryObject> NpcCarriedObjects();
// A still upright quad of that half width and height (object units), the
// other carried objects' model.
std::vector<uint8_t> WriteStillQuad(int16_t halfWidth, int16_t height);

} // namespace datakit
