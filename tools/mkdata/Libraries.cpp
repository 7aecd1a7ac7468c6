#include "Libraries.h"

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
    // The hero's model is object 0.
    return datakit::WriteObjectsLibrary({{datakit::HERO_OBJECT_ID, datakit::WriteHeroModel()},
                                         {22, datakit::WriteMorphObject(triangle)}});
}

std::vector<uint8_t> BuildDataBar()
{
    return datakit::BuildBar({datakit::BuildCharMapEntry(JapaneseFontCodes())});
}

} // namespace mkdata
