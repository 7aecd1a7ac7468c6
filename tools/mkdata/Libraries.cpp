#include "Libraries.h"

#include <algorithm>

#include "BarWriter.h"
#include "ByteWriter.h"
#include "Canvas.h"
#include "HeroModelWriter.h"
#include "LibraryIndexWriter.h"
#include "ObjectWriter.h"
#include "Sheets.h"
#include "SpriteWriter.h"
#include "TextureWriter.h"

namespace mkdata {

std::vector<uint8_t> BuildTexturesLibrary()
{
    datakit::RgbaImage image = NewImage(16, 16);
    Canvas canvas(image);
    canvas.Disc(8, 8, 7, {255, 240, 200, 255});
    datakit::ByteWriter record;
    datakit::WriteTextureRecord(record, image, datakit::TEX_RGBA8888, false);
    return datakit::BuildLibrary({{160, record.data()}});
}

std::vector<uint8_t> BuildObjectsLibrary()
{
    datakit::MorphObject triangle;
    datakit::MorphMesh mesh;
    mesh.nv = 3;
    datakit::MorphFace face;
    face.v1 = 0;
    face.v2 = 1;
    face.v3 = 2;
    mesh.faces.push_back(face);
    triangle.meshes.push_back(mesh);
    datakit::MorphAnimation rest;
    // The root, then the three vertices.
    rest.frames.push_back({0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 100, 0});
    triangle.animations.push_back(rest);
    // The shared human model is object 0: the hero draws its first sub-mesh and the
    // NPCs their appearances; then the NPCs' carried objects, in id order.
    std::vector<datakit::LibraryObject> objects = {{datakit::HERO_OBJECT_ID, datakit::WriteCharacterModel()},
                                                   {22, datakit::WriteMorphObject(triangle)}};
    for (datakit::LibraryObject& o : datakit::NpcCarriedObjects())
        objects.push_back(std::move(o));
    std::sort(objects.begin(), objects.end(),
              [](const datakit::LibraryObject& a, const datakit::LibraryObject& b) { return a.id < b.id; });
    return datakit::WriteObjectsLibrary(objects);
}

std::vector<uint8_t> BuildDataBar()
{
    return datakit::BuildBar({datakit::BuildCharMapEntry(JapaneseFontCodes())});
}

} // namespace mkdata
