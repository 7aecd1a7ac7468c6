#include "Libraries.h"

#include <algorithm>

#include "BarWriter.h"
#include "ByteWriter.h"
#include "Canvas.h"
#include "HeroModelWriter.h"
#include "LibraryIndexWriter.h"
#include "ObjectWriter.h"
#include "SampleEffects.h"
#include "SampleLevel.h"
#include "SampleMinigames.h"
#include "SampleRooftops.h"
#include "Sheets.h"
#include "SpriteWriter.h"
#include "TextureWriter.h"

namespace mkdata {

namespace {

// Texture ids the level's effects name: the particles' spark (160), the dust,
// smoke and sparkle puffs, and the footprints (158, 159).
const uint16_t kEffectTextures[] = {80, 81, 82, 83, 84, 141, 143, 144, 145, 158, 159, 160, 161, 162, 180};
// Models the mission load and start make: the objective arrow, the shadow, the 3D
// icons, the dizzy stars and the orb sparkle (the sword and block sparkles are
// SampleEffects.h's); what the hero carries
// (17, 42, 146 to 148); the pools of thrown objects (38, 43, 47, 48, 61; their
// explosion and smoke are SampleEffects.h's); orbs and their splashes (92, 94,
// 151, 152); supply boxes (72 to 77); pendulum weight and blade (51, 69).
const uint16_t kLevelModels[] = {17, 22, 36,  38,  42,  43,  47,  48,  51,  54,  61,  65,  67,  68,  69,  72, 73,
                                 74, 75, 76,  77,  87,  88,  89,  90,  91,  92,  94,  146, 147, 148, 149, 151,
                                 152, 163, 167, 168, 169, 223};

std::vector<uint8_t> TextureRecord(const datakit::RgbaImage& image)
{
    datakit::ByteWriter record;
    datakit::WriteTextureRecord(record, image, datakit::TEX_RGBA8888, false);
    return record.data();
}

// A soft round puff in a colour of its own for each effect texture.
std::vector<uint8_t> EffectTexture(uint16_t id)
{
    datakit::RgbaImage image = NewImage(16, 16);
    Canvas canvas(image);
    const uint8_t r = (uint8_t)(200 + id % 5 * 10), g = (uint8_t)(180 + id % 7 * 10), b = (uint8_t)(150 + id % 3 * 30);
    canvas.Disc(8, 8, 7, {r, g, b, 110});
    canvas.Disc(8, 8, 4, {255, 240, 200, 255});
    return TextureRecord(image);
}

// The print of a right sole seen from above, laid on the print's quad: 20 cm
// across (u) and 30 cm long (v), the toes at v = 0, which the quad turns to
// where the hero walks; the big toe on the low-u side, toward his other foot (a
// left print mirrors u). Each part is an ellipse in centimetres of the quad.
struct SolePart {
    float x, y, rx, ry;
};
const SolePart kSole[] = {
    {-0.6f, 10.5f, 4.7f, 4.6f}, // the ball
    {1.6f, 17.0f, 2.6f, 5.2f},  // the outer edge of the arch
    {0.4f, 23.5f, 3.7f, 4.3f},  // the heel
    {-3.2f, 3.6f, 1.9f, 2.3f},  // the toes, big to small
    {-0.4f, 2.8f, 1.3f, 1.5f},  {1.6f, 3.4f, 1.1f, 1.3f},  {3.3f, 4.5f, 1.0f, 1.2f}, {4.7f, 6.0f, 0.9f, 1.0f},
};

std::vector<uint8_t> FootprintTexture(Rgba ink)
{
    const int SIZE = 32, SAMPLES = 4;
    const float acrossCm = 20.0f, alongCm = 30.0f;
    datakit::RgbaImage image = NewImage(SIZE, SIZE);
    for (int ty = 0; ty < SIZE; ++ty)
        for (int tx = 0; tx < SIZE; ++tx) {
            int covered = 0;
            for (int s = 0; s < SAMPLES * SAMPLES; ++s) {
                const float x = (tx + (s % SAMPLES + 0.5f) / SAMPLES) * acrossCm / SIZE - acrossCm / 2;
                const float y = (ty + (s / SAMPLES + 0.5f) / SAMPLES) * alongCm / SIZE;
                for (const SolePart& p : kSole) {
                    const float dx = (x - p.x) / p.rx, dy = (y - p.y) / p.ry;
                    if (dx * dx + dy * dy <= 1.0f) {
                        ++covered;
                        break;
                    }
                }
            }
            uint8_t* px = &image.pixels[((size_t)ty * SIZE + tx) * 4];
            px[0] = ink.r;
            px[1] = ink.g;
            px[2] = ink.b;
            px[3] = (uint8_t)(ink.a * covered / (SAMPLES * SAMPLES));
        }
    return TextureRecord(image);
}

std::vector<uint8_t> EffectOrPrintTexture(uint16_t id)
{
    if (id == TEXTURE_TAR_PRINT)
        return FootprintTexture({18, 14, 12, 235});
    if (id == TEXTURE_DUST_PRINT)
        return FootprintTexture({62, 48, 34, 170});
    return EffectTexture(id);
}

// The torch of the thrown objects' pools, drawn as its flame.
enum : uint16_t { MODEL_TORCH = 38 };
enum : uint32_t { FLAME_COLOUR = 0x1090F0 };

// A small four-sided pyramid pointing up, 40 cm across, coloured by id (a torch
// in the colour of its flame): the shape of every level model the sample draws
// no finer one for.
datakit::MorphObject Pyramid(uint16_t id)
{
    datakit::MorphMesh mesh;
    mesh.nv = 5;
    mesh.flags = 2;
    const uint32_t colour = id == MODEL_TORCH ? (uint32_t)FLAME_COLOUR
                                              : (uint32_t)(0x40 + id * 37 % 0xC0) | (uint32_t)(0x80 + id * 53 % 0x80) << 8 |
                                                    0xF00000u;
    const int16_t faces[6][3] = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {0, 2, 1}, {0, 3, 2}};
    for (const auto& f : faces) {
        datakit::MorphFace face;
        face.v1 = f[0];
        face.v2 = f[1];
        face.v3 = f[2];
        for (uint32_t& c : face.colour)
            c = colour;
        mesh.faces.push_back(face);
    }
    datakit::MorphObject o;
    o.meshes.push_back(mesh);
    datakit::MorphAnimation rest;
    rest.frames.push_back({0, 0, 0, -20, -20, 0, 20, -20, 0, 20, 20, 0, -20, 20, 0, 0, 0, 40});
    o.animations.push_back(rest);
    return o;
}

} // namespace

std::vector<uint8_t> BuildTexturesLibrary()
{
    std::vector<datakit::LibraryRecord> records;
    for (uint16_t id : kEffectTextures)
        records.push_back({id, EffectOrPrintTexture(id)});
    for (auto& t : SampleBlockTextures())
        records.push_back({t.first, t.second});
    records.push_back({TEXTURE_PICKPOCKET_BRUSH, BuildPickpocketBrushTexture()});
    std::sort(records.begin(), records.end(),
              [](const datakit::LibraryRecord& a, const datakit::LibraryRecord& b) { return a.id < b.id; });
    return datakit::BuildLibrary(records);
}

std::vector<uint8_t> BuildObjectsLibrary(const std::vector<datakit::LibraryObject>& extra)
{
    // Object 0 is the shared human model: the hero's figure and the NPCs' coloured
    // appearances. The NPCs' swords, crossbow, axe and shield take the place of
    // the level models of the same ids.
    std::vector<datakit::LibraryObject> objects = {{datakit::HERO_OBJECT_ID, datakit::WriteCharacterModel()}};
    const std::vector<datakit::LibraryObject> carried = datakit::NpcCarriedObjects();
    objects.insert(objects.end(), carried.begin(), carried.end());
    for (uint16_t id : kLevelModels)
        if (std::none_of(carried.begin(), carried.end(), [id](const datakit::LibraryObject& o) { return o.id == id; }))
            objects.push_back({id, datakit::WriteMorphObject(Pyramid(id))});
    for (auto& o : SampleEffectObjects())
        objects.push_back(o);
    for (auto& o : SampleBlockObjects())
        objects.push_back(o);
    // The rooftops mission's crates and buried chest.
    for (auto& o : SampleRooftopsObjects())
        objects.push_back(o);
    for (const datakit::LibraryObject& o : extra) {
        auto same = std::find_if(objects.begin(), objects.end(),
                                 [&o](const datakit::LibraryObject& had) { return had.id == o.id; });
        if (same != objects.end())
            *same = o;
        else
            objects.push_back(o);
    }
    std::sort(objects.begin(), objects.end(),
              [](const datakit::LibraryObject& a, const datakit::LibraryObject& b) { return a.id < b.id; });
    return datakit::WriteObjectsLibrary(objects);
}

std::vector<uint8_t> BuildDataBar()
{
    return datakit::BuildBar({datakit::BuildCharMapEntry(JapaneseFontCodes())});
}

} // namespace mkdata
