// The object the hero carries in its slots in the mission tests' levels: a
// small still quad under the given library id.
#pragma once
#include <cstdint>
#include <vector>

#include "HeroModelWriter.h"
#include "ObjectWriter.h"

namespace qvtest {

inline datakit::LibraryObject Carried(uint16_t id)
{
    datakit::MorphObject o;
    datakit::MorphMesh m;
    m.nv = 4;
    m.flags = 3;
    datakit::MorphFace a, b;
    a.v1 = 0; a.v2 = 1; a.v3 = 2;
    b.v1 = 0; b.v2 = 2; b.v3 = 3;
    m.faces = {a, b};
    o.meshes.push_back(m);
    datakit::MorphAnimation an;
    an.frames.push_back({0, 0, 0, -5, 0, 0, 5, 0, 0, 5, 0, 10, -5, 0, 10});
    o.animations.push_back(an);
    return {id, datakit::WriteMorphObject(o)};
}

// The hero's figure and the objects he carries, added to a level's library.
inline void AddHeroAndWhatHeCarries(std::vector<datakit::LibraryObject>& objects)
{
    objects.push_back({datakit::HERO_OBJECT_ID, datakit::WriteHeroModel()});
    for (uint16_t id : {42, 17, 148, 147, 146})
        objects.push_back(Carried(id));
}

} // namespace qvtest
