/*
 * Writes test bytes into a temporary directory that the platform is configured to use as both its
 * resource and home directory, then opens them as "/Res/<name>" through LZMAFile. LoadEntry passes
 * an opened stream and a mission's trims to CAniObj::LoadObj and closes the stream. ResDir creates
 * and configures that directory on its first call, so each write and open goes through it first.
 */
#include "AnimFixture.h"

#include <cstdlib>
#include <filesystem>

#include "Actors/Animation/AniObj.h"
#include "ByteWriter.h"
#include "common/LZMAFile.h"
#include "platform/Platform.h"

namespace animtest {

static std::string ResDir()
{
    // The directory is made once per test process and shared by every caller, so writing a name
    // again overwrites the earlier file.
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/qv_anim_XXXXXX";
        dir = mkdtemp(tmpl);
        Platform::Config c;
        c.resDir = dir.c_str();
        c.homeDir = dir.c_str();
        Platform::Configure(c);
    }
    return dir;
}

CAniObj* LoadEntry(const std::vector<uint8_t>& entry, const char* name, std::vector<uint16_t> excluded)
{
    Trim trim;
    trim.animations = excluded;
    return LoadEntry(entry, name, trim);
}

LZMAFile* OpenWritten(const std::vector<uint8_t>& bytes, const char* name)
{
    const std::string dir = ResDir();
    if (!datakit::WriteFile(dir + "/" + name, bytes))
        return nullptr;
    // The game path, not the host path, is opened, so the read goes through the configured
    // resource directory.
    const std::string gamePath = std::string("/Res/") + name;
    return LZMAFile::Open(gamePath.c_str(), 0, 0, false);
}

CAniObj* LoadEntry(const std::vector<uint8_t>& entry, const char* name, Trim trim)
{
    LZMAFile* f = OpenWritten(entry, name);
    if (!f)
        return nullptr;
    // The trim vectors are passed as pointer and count, narrowed to 16 bits, and the entry's full
    // byte size is the length LoadObj is given.
    CAniObj* obj = CAniObj::LoadObj(f, trim.animations.data(), (uint16_t)trim.animations.size(), trim.groups.data(),
                                    (int16_t)trim.groups.size(), trim.meshRanges.data(),
                                    (int16_t)trim.meshRanges.size(), trim.special, (int)entry.size());
    // The stream is closed once LoadObj returns; the caller owns the returned object, which is
    // null if the write or open failed.
    LZMAFile::Close(f);
    return obj;
}

datakit::MorphObject SteppingObject(int frames, int rootStep, int rootStart)
{
    datakit::MorphObject o;
    datakit::MorphMesh m;
    m.nv = 3;
    datakit::MorphFace f;
    f.v1 = 0; f.v2 = 1; f.v3 = 2;
    m.faces.push_back(f);
    o.meshes.push_back(m);
    datakit::MorphAnimation a;
    for (int i = 0; i < frames; ++i)
        a.frames.push_back({(int16_t)(rootStart + rootStep * i), 0, 0, 0, 0, 0, 10, 0, 0, 0, 10, 0});
    o.animations.push_back(a);
    return o;
}

} // namespace animtest
