// Every loader that needs no GL context, fed every cut and a fixed series of damaged
// copies of a small good file.
#include <cstring>
#include <memory>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "BarWriter.h"
#include "ByteWriter.h"
#include "CGameResource.h"
#include "Effects/ParticleManager.h"
#include "FakeEffectsLevel.h"
#include "FuzzTargets.h"
#include "Game.h"
#include "GameDirs.h"
#include "KeyedObjectWriter.h"
#include "LevelDescriptor.h"
#include "LevelWriter.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/Texture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "LzmaWriter.h"
#include "MissionResourceWriter.h"
#include "ObjectWriter.h"
#include "ObjectsLibrary.h"
#include "PalettisedImage.h"
#include "PalettisedImageWriter.h"
#include "ParticlesWriter.h"
#include "RobustKind.h"
#include "Sprite.h"
#include "SpriteChecks.h"
#include "SpriteWriter.h"
#include "SaveWriter.h"
#include "StringPackWriter.h"
#include "CPlayerProfile.h"
#include "Storage/StorageMgr.h"
#include "common/FileHeader.h"
#include "common/FileNames.h"
#include "common/IFileReadI.h"
#include "common/LeBytes.h"
#include "common/LZMAFile.h"
#include "common/SaveBlock.h"
#include "common/StringManager.h"
#include "platform/Platform.h"

namespace file_kinds_test {

using namespace robust;

namespace {

// What the loaders share: the "/Res" and "/Home" folders, the scratch zone of the
// compressed streams, and a game object for the loaders that belong to it.
struct Env {
    GameDirs dirs;
    std::vector<u8> zone = std::vector<u8>(LZMAFile::TEMP_ZONE_SIZE);

    // The scratch zone is attached for every kind; the GL library is made once and kept in
    // g_lib3DGL for later Envs.
    Env()
    {
        LZMAFile::SetTempZone(zone.data());
        if (!g_lib3DGL) {
            g_lib3DGL = new Lib3DGL(); // quads are only queued: no GL context needed
            g_lib3DGL->Init3D();
        }
    }
    // A game object, if one was made, frees its sprites and character maps before it is deleted,
    // and g_pGame is cleared so nothing later reaches the deleted object.
    ~Env()
    {
        if (m_game) {
            m_game->FreeSprites();
            m_game->FreeCharMaps();
            delete m_game;
            g_pGame = nullptr;
        }
        LZMAFile::SetTempZone(nullptr);
    }
    // Made on first use: only some kinds belong to the game object.
    cGame* Game()
    {
        // Also published through g_pGame; InitAppData must succeed for the kinds that use it.
        if (!m_game) {
            m_game = new cGame();
            g_pGame = m_game;
            EXPECT_TRUE(m_game->InitAppData());
        }
        return m_game;
    }
    // Opens bytes placed at a game path as the game's raw resource stream.
    LZMAFile* Stream(const char* path, const Bytes& bytes, bool compressed = false)
    {
        // Writes the bytes at the path first, replacing whatever an earlier load left there; a
        // null result means LZMAFile refused to open them.
        dirs.Put(path, bytes);
        return LZMAFile::Open(path, 0, 0, compressed);
    }

private:
    cGame* m_game = nullptr;
};

// n bytes stepping by 13 from seed and wrapping at 256: seed 1 gives 1, 14, 27, ...
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = uint8_t(seed + i * 13);
    return v;
}

// ---- ".bar" tables, through both readers ----

Fixture Bar()
{
    // Entries of 5, 0 and 9 bytes, so an empty entry sits between two full ones.
    Fixture f{datakit::BuildBar({Pattern(5, 1), Pattern(0, 2), Pattern(9, 3)}), {}};
    AddBarFields(f.bytes, 0, f.fields);
    return f;
}

// Each entry's offset plus size must stay within the file; the sum is taken in 64 bits so a large
// offset cannot wrap around below the length.
int CheckTable(FileHeader& h, unsigned length)
{
    for (int i = 0; i < h.GetNumber(); i++)
        EXPECT_LE(uint64_t(h.GetOffset(i)) + h.GetSize(i), length) << "entry " << i;
    return 0;
}

// Reads the table through the stream reader and through IFileReadI; only the first reader's code
// is returned, and the second is bounds-checked only when it accepts the header.
int LoadBar(Env& env, const Bytes& bytes)
{
    int rc = -1000;
    if (LZMAFile* f = env.Stream("/Res/a.bar", bytes)) {
        FileHeader h;
        rc = h.LoadHeader(f, 0);
        if (rc == 0)
            CheckTable(h, unsigned(bytes.size()));
        LZMAFile::Close(f);
    }
    if (IFileReadI* r = IFileReadI::Open(const_cast<char*>("/Res/a.bar"), 0, 0)) {
        FileHeader h;
        if (h.LoadHeader(r, 0) == 0)
            CheckTable(h, unsigned(bytes.size()));
        IFileReadI::Close(r);
    }
    return rc;
}

// ---- LZMA-alone resource streams ----

Fixture Lzma()
{
    Bytes data;
    // Every seventh byte is the low byte of i and the rest i / 50, giving long runs of equal bytes
    // broken at regular steps.
    for (int i = 0; i < 3000; i++)
        data.push_back(uint8_t(i % 7 == 0 ? i : i / 50));
    // Properties byte, dictionary size, and the two halves of the decoded size.
    return {datakit::BuildLzmaAlone(data), {{0, 1}, {1, 4}, {5, 4}, {9, 4}}};
}

// Returns the open error when the stream is refused and 0 otherwise; the reads and seeks only have
// to stay within the stream.
int LoadLzma(Env& env, const Bytes& bytes)
{
    LZMAFile* f = env.Stream("/Res/a.lz", bytes, true);
    if (!f)
        return LZMAFile::GetOpenError();
    // Reads, skips and seeks over the whole declared length, and once past it.
    u8 buffer[700];
    int rc = 0;
    unsigned length = f->GetLength();
    // With 700-byte reads a 3000-byte stream takes five reads; the loop ends early at the first
    // nonzero read code.
    while (rc == 0 && unsigned(f->ftell()) < length)
        rc = f->read(buffer, sizeof buffer);
    f->fseek(0);
    f->skip(int(length / 2));
    f->readInt();
    // A seek 10 bytes past the declared length and a read there test the stream's end.
    f->fseek(length + 10);
    f->read(buffer, 1);
    LZMAFile::Close(f);
    return 0;
}

// ---- the checkpoint save "/Home/data.sav" ----

Bytes CheckpointPack()
{
    // Forty bytes: twenty 7s, then i * 3 for i from 20 to 39 (60 to 117), a run followed by
    // distinct bytes, run-length encoded as the storage block expects.
    Bytes pack(40, 0);
    for (int i = 0; i < 40; i++)
        pack[i] = uint8_t(i < 20 ? 7 : i * 3);
    return datakit::EncodeStorageRle(pack);
}

Fixture CheckpointFile()
{
    // Magic, CRC, then the block head: version, size, pack 0's length, first run byte.
    return {datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(CheckpointPack())),
            {{0, 4}, {4, 4}, {8, 1}, {10, 2}, {12, 2}, {14, 1}}};
}

// The block alone: damaged copies get a correct CRC, so they reach the block checks
// and the run-length decoder.
Fixture CheckpointBlock()
{
    return {datakit::BuildCheckpointBlock(CheckpointPack()), {{0, 1}, {2, 2}, {4, 2}, {6, 1}}};
}

// Places the file at the save path and loads it with a fresh storage manager, then reads pack 0
// four times 64 bytes, 256 in all, far more than the 40 the good pack holds.
int LoadCheckpoint(Env& env, const Bytes& file)
{
    env.dirs.Put(KFile_Save, file);
    StorageMgr storage;
    EXPECT_EQ(storage.Init(), 0);
    int rc = storage.LoadFromFile();
    // Whatever was loaded, pack 0 reads within the block.
    StoragePack* pack = storage.SetCurrentPack(0);
    u8 out[64];
    for (int i = 0; i < 4; i++)
        pack->Read(out, sizeof out);
    if (rc != 0) {
        EXPECT_EQ(storage.PackSize(0), 0) << "a refused save reads as no checkpoint";
    }
    return rc;
}

// Wraps the block in a full file so the file-level checks pass and the block's own are reached.
int LoadCheckpointBlock(Env& env, const Bytes& block) { return LoadCheckpoint(env, datakit::BuildCheckpointFile(block)); }

// ---- the profile "/Home/options.sav" ----

datakit::ProfileFields PlayedProfile()
{
    // Nonzero values for the fields the checks in LoadProfile bound, including one played mission.
    datakit::ProfileFields f;
    f.maxHealthSlots = 7;
    f.lastUnlockedLevel = 3;
    f.lastUnlockedMission = 2;
    f.lastNextLevel = 3;
    f.lastNextMission = 3;
    f.swordUpgrade = 2;
    f.difficulty = 1;
    f.language = 2;
    f.playedMissions[3][1] = 1;
    return f;
}

Fixture ProfileFile()
{
    // Three 4-byte values at the start of the file are fields.
    return {datakit::BuildProfileFile(datakit::BuildProfileData(PlayedProfile())), {{0, 4}, {4, 4}, {8, 4}}};
}

Fixture ProfileData()
{
    Fixture f{datakit::BuildProfileData(PlayedProfile()), {}};
    // Offsets 3 to 15 are 4-byte fields and the rest, offset 0 included, single bytes.
    for (int at : std::initializer_list<int>{0, 3, 7, 11, 15, datakit::PROFILE_SWORD_UPGRADE, datakit::PROFILE_DIFFICULTY,
                   datakit::PROFILE_TUTORIAL_FLAGS, datakit::PROFILE_SOUND_FX})
        f.fields.push_back({size_t(at), at >= 3 && at <= 15 ? 4 : 1});
    f.fields.push_back({datakit::PROFILE_LANGUAGE, 1});
    return f;
}

// Points the game's storage manager and profile at locals for the load and restores the old
// pointers before returning, since the locals end with the function; sound levels start at 50 so
// the range checks see what the load made of them.
int LoadProfile(Env& env, const Bytes& file)
{
    env.dirs.Put(KFile_Save_Options, file);
    cGame* game = env.Game();
    StorageMgr storage;
    EXPECT_EQ(storage.Init(), 0);
    StorageMgr* oldStorage = game->pStoreManager;
    CPlayerProfile* oldProfile = game->m_pPlayerProfile;
    CPlayerProfile profile;
    game->pStoreManager = &storage;
    game->m_pPlayerProfile = &profile;
    game->sound_fx = game->sound_music = game->sound_master = 50;
    profile.LoadProfile(true);
    std::vector<u8> buffer(SAVE_OPTIONS_MAX);
    // The block is also read on its own, and its code is what this kind returns.
    int rc = ReadBlockFromFile(KFile_Save_Options, buffer.data());
    // What the menus ask of a loaded profile.
    profile.CanContinue();
    profile.GetContinueLevel();
    profile.GetUnlockedLevel();
    profile.GetUnlockedMission();
    profile.GetNextLevel();
    profile.GetNextMission();
    profile.RefreshLastUnlockedCombatMovie();
    // A loaded profile must keep sword upgrade at most 3, difficulty at most 2, a known language
    // or 255, and sound levels from 0 to 100.
    EXPECT_LE(profile.m_nSwordUpgrade, 3);
    EXPECT_LE(profile.m_nDifficulty, 2);
    EXPECT_TRUE(profile.m_nLanguage < StringManager::NUM_LANGUAGES || profile.m_nLanguage == 255);
    for (short v : {game->sound_fx, game->sound_music, game->sound_master})
        EXPECT_TRUE(v >= 0 && v <= 100) << v;
    game->pStoreManager = oldStorage;
    game->m_pPlayerProfile = oldProfile;
    return rc;
}

int LoadProfileData(Env& env, const Bytes& data) { return LoadProfile(env, datakit::BuildProfileFile(data)); }

// ---- language string files ----

Fixture Language()
{
    // Every pack exists; only packs 0, 3 and 44 hold strings, including an empty one in pack 0 and
    // multi-byte UTF-8 text in pack 44.
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    packs[0] = {"Start", "", "Options"};
    packs[3] = {"x"};
    packs[44] = {"last one", "\xc3\xa9t\xc3\xa9"};
    Fixture f{datakit::BuildLanguageFile(packs), {}};
    AddBarFields(f.bytes, 0, f.fields, 12);
    for (int p : {0, 3, 44}) {
        // For each filled pack, its string count and the offset of its first text become 2-byte
        // fields.
        size_t at = BarEntryStart(f.bytes, 0, p);
        f.fields.push_back({at, 2});     // string count
        f.fields.push_back({at + 2, 2}); // first text offset
    }
    return f;
}

int LoadLanguage(Env& env, const Bytes& bytes)
{
    env.dirs.Put(g_languageFiles[0], bytes);
    StringManager sm;
    sm.SetLanguage(0);
    // Every pack is requested before the reload.
    for (int p = 0; p < StringManager::NUM_PACKS; p++)
        sm.UsePack(p);
    int rc = sm.RefreshPacks(StringManager::REFRESH_RELOAD);
    for (int p = 0; p < StringManager::NUM_PACKS; p++) {
        for (int i = 0; i < 6; i++) {
            // A string id puts the pack above the low 10 bits: pack 3, string 2 is 3 << 10 | 2 =
            // 3074; the first six of each pack are measured to their terminator.
            if (const u16* s = sm.GetString(p << 10 | i))
                StringManager::unicode_strlen(s);
        }
    }
    return rc;
}

// ---- sprite streams (geometry only: the textured ones are in the GL suite) ----

datakit::SpriteSheet GeometrySheet()
{
    // 64 by 64 with no texture: three modules, four frame modules, two frames, three animation
    // frames and two animations.
    datakit::SpriteSheet s;
    s.exportFormat = datakit::SPRITE_NO_TEXTURE;
    s.image.width = s.image.height = 64;
    s.modules = {{0, 0, 8, 8}, {8, 0, 16, 8}, {0, 8, 4, 4}};
    s.fmodules = {{0, 0, 0, 0}, {1, 8, 0, 1}, {2, -3, 4, 2}, {0, 2, 2, 0x10}}; // the last shows frame 0
    s.frames = {{0, 2}, {2, 2}};
    s.aframes = {{0, 2, 0, 0, 0}, {1, 3, 1, 1, 1}, {0, 1, 0, 0, 0}};
    s.anims = {{0, 2}, {2, 1}};
    return s;
}

Fixture SpriteStream()
{
    datakit::SpriteSheet s = GeometrySheet();
    Fixture f{datakit::BuildSpriteStream(s), {}};
    AddSpriteFields(s, f.fields);
    return f;
}

// Returns -1000 when the stream will not open; a sprite that loads is passed to UseSprite.
int LoadSpriteStream(Env& env, const Bytes& bytes)
{
    LZMAFile* f = env.Stream("/Res/sprite.bin", bytes);
    if (!f)
        return -1000;
    Sprite sprite;
    int rc = sprite.loadSprite(f, 0, -1, -1);
    LZMAFile::Close(f);
    if (rc == 0)
        UseSprite(sprite);
    return rc;
}

// ---- "/Res/sprites.bar" and the character map of "/Res/data.bar" ----

Fixture SpritesBar()
{
    std::vector<Bytes> streams;
    // Streams fill the slots where i % 40 == 3 (3, 43, 83, ...) and the rest stay empty; fields
    // are added for the first three filled slots, shifted to their entry start.
    for (int i = 0; i < datakit::kSpriteSlots; i++)
        streams.push_back(i % 40 == 3 ? datakit::BuildSpriteStream(GeometrySheet()) : Bytes{});
    Fixture f{datakit::BuildSpritesBar(streams), {}};
    AddBarFields(f.bytes, 0, f.fields);
    for (int i : {3, 43, 83}) {
        std::vector<Field> own;
        AddSpriteFields(GeometrySheet(), own);
        for (Field fl : own)
            f.fields.push_back({fl.at + BarEntryStart(f.bytes, 0, i), fl.width});
    }
    return f;
}

int LoadSpritesBar(Env& env, const Bytes& bytes)
{
    env.dirs.Put(KFile_Sprites, bytes);
    cGame* game = env.Game();
    game->FreeSprites();
    // The needed flags follow the same i % 40 == 3 pattern, so only filled slots are asked for.
    for (int i = 0; i < NUM_SPRITE_SLOTS; i++)
        game->nSpriteNeeded[i] = i % 40 == 3;
    int rc = game->refreshSprites();
    // pSprites may be null after a refused refresh, so it is tested before each slot.
    for (int i = 0; game->pSprites && i < NUM_SPRITE_SLOTS; i++) {
        if (game->pSprites[i])
            UseSprite(*game->pSprites[i]);
    }
    // Sprites are freed before and after, so each load starts from none.
    game->FreeSprites();
    return rc;
}

Fixture CharMap()
{
    std::vector<uint16_t> codes;
    // Codes 32 to 125 in steps of 3, 32 codes; a 3-byte second entry follows the map.
    for (uint16_t c = 32; c < 127; c += 3)
        codes.push_back(c);
    Fixture f{datakit::BuildBar({datakit::BuildCharMapEntry(codes), Pattern(3, 9)}), {}};
    AddBarFields(f.bytes, 0, f.fields);
    // The first 2 bytes of entry 0 are a field as well.
    f.fields.push_back({BarEntryStart(f.bytes, 0, 0), 2});
    return f;
}

int LoadCharMap(Env& env, const Bytes& bytes)
{
    env.dirs.Put(KFile_Data, bytes);
    cGame* game = env.Game();
    game->FreeCharMaps();
    int rc = game->LoadCharMap(0, 0);
    if (rc == 0) {
        EXPECT_NE(game->m_charMaps[0], nullptr);
        u32 sum = 0;
        // Summing every item reads the whole map up to m_totalMapItems.
        for (int i = 0; i < game->m_totalMapItems[0]; i++)
            sum += game->m_charMaps[0][i];
        (void)sum;
    }
    game->FreeCharMaps();
    return rc;
}

// ---- palettised images ----

Fixture PalettisedImage()
{
    // 16 x 8, 4-bit indices, two palettes of 16 colours.
    datakit::PalettisedImage img;
    img.width = 16;
    img.height = 8;
    img.format = datakit::PALETTE_4BIT;
    img.alpha = true;
    for (int i = 0; i < 32; i++)
        img.colours.push_back(0x7C00 + i);
    for (int i = 0; i < 128; i++)
        img.indices.push_back((i / 2 * 7 >> (i % 2 * 4)) & 0x0F);
    // Two 2-byte values and then three single bytes of the head are fields.
    return {datakit::WritePalettisedImage(img), {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 1}}};
}

int LoadPalettisedImage(Env& env, const Bytes& bytes)
{
    LZMAFile* f = env.Stream("/Res/image.bin", bytes);
    OAMObject image;
    int rc = image.Load(f);
    LZMAFile::Close(f);
    if (rc == 0) {
        EXPECT_NE(image.Data(), nullptr);
        // The palette pointer must be set exactly when there are palettes.
        EXPECT_EQ(image.Palettes() != nullptr, image.m_nPalettes > 0);
        // Its indices expanded with its first palette, whatever colours they name.
        std::vector<u16> palette;
        // m_nPaletteSize counts bytes, so the first palette holds half as many little-endian
        // 16-bit colours.
        for (int c = 0; image.m_nPalettes > 0 && c < image.m_nPaletteSize / 2; c++)
            palette.push_back(GetLE16(image.Palettes() + 2 * c));
        // For the 16 by 8 image the shifts 4 and 3 give 1 << 7 = 128 pixels.
        const unsigned pixels = 1u << (image.m_nShiftW + image.m_nShiftH);
        unsigned internal = 0, format = 0, type = 0;
        const int decoded = TTexture::DecodeImage(TTexture::s_decodeBuffer, internal, format, type, image.Data(),
                                                  palette.data(), 4, 0, pixels, (unsigned)palette.size(),
                                                  TTexture::DECODE_BUFFER_SIZE);
        // Success, a bad index, or, with no palette, a bad argument are the accepted outcomes.
        EXPECT_TRUE(decoded == 0 || decoded == TTexture::DECODE_ERR_INDEX ||
                    (palette.empty() && decoded == TTexture::DECODE_ERR_ARGUMENT));
    }
    return rc;
}

// ---- animated-object records: morph, skeletal, vertex keyframe ----

datakit::MorphObject Morph()
{
    datakit::MorphObject o;
    datakit::MorphMesh m;
    m.nv = 3;
    m.nd = 1;
    m.flags = 7;
    datakit::MorphFace face;
    face.v1 = 0, face.v2 = 1, face.v3 = 2;
    face.smoothing = 1;
    m.faces = {face};
    o.meshes = {m};
    o.features = 1;
    // Two animations of two frames each; frame i sets value 3 to 10 * i and the last value to
    // 4096.
    for (int a = 0; a < 2; a++) {
        datakit::MorphAnimation an;
        for (int i = 0; i < 2; i++) {
            std::vector<int16_t> frame(o.FrameValues(), 0);
            frame[3] = int16_t(10 * i);
            frame[frame.size() - 1] = 4096;
            an.frames.push_back(frame);
        }
        o.animations.push_back(an);
    }
    return o;
}

datakit::KeyedFace Tri()
{
    datakit::KeyedFace f;
    f.v[0] = 0, f.v[1] = 1, f.v[2] = 2;
    f.material = 1;
    return f;
}

datakit::SkelObject Skeleton()
{
    datakit::SkelObject o;
    datakit::BoneRecord b1, b2;
    b2.rotp = 1;
    b2.posp = 1;
    b2.z = 64;
    o.bones = {b1, b2};
    for (int k = 0; k < 3; k++) {
        datakit::RootKey r;
        r.x = int16_t(100 * k);
        o.rootKeys.push_back(r);
    }
    datakit::SkelAnimation a;
    a.tEnd = 3000;
    datakit::BoneKey full, delta;
    delta.full = false;
    delta.q[0] = 2;
    delta.q[3] = -1;
    // The first frame gives both bones full keys; the later frames give the second bone delta
    // keys.
    a.frames = {{full, full}, {full, delta}, {full, delta}};
    o.animations = {a};
    datakit::SkelMesh skin;
    skin.type = 1;
    skin.nv = 3;
    skin.features = datakit::FEAT_UV | datakit::FEAT_ALPHA_TRACKS;
    skin.faces = {Tri()};
    datakit::SkinLink l;
    l.bone = 2;
    skin.links = {{l}, {l}, {l}};
    datakit::Placeholder hand;
    hand.bone = 2;
    skin.oph = {hand};
    skin.tracks.alpha = {{1, {{0, 255}, {100, 0}}}};
    datakit::SkelMesh rigid;
    rigid.nv = 3;
    rigid.faces = {Tri()};
    rigid.vertices = {0, 0, 0, 10, 0, 0, 0, 10, 0};
    rigid.parentKind = 0;
    rigid.parentIndex = 1;
    o.meshes = {skin, rigid};
    return o;
}

datakit::VtxObject VertexObject()
{
    datakit::VtxObject o;
    for (int k = 0; k < 2; k++)
        o.rootKeys.push_back(datakit::RootKey{});
    datakit::VtxAnimation a;
    a.tEnd = 200;
    a.fCount = 2;
    o.animations = {a};
    datakit::VtxMesh m;
    m.nv = 3;
    m.noph = 1;
    m.features = datakit::FEAT_UV | datakit::FEAT_UV_TRACKS;
    m.faces = {Tri()};
    m.tracks.uvRemap = {0, -1, -1};
    m.tracks.uv = {{{0, 1, 2}, {50, 3, 4}}};
    for (int k = 0; k < 2; k++)
        m.frames.push_back(std::vector<int16_t>(16, int16_t(k * 10)));
    o.meshes = {m};
    return o;
}

// Each record's first 2-byte value is a field, and for the skeletal and vertex records the second
// too.
Fixture MorphRecord() { return {datakit::WriteMorphObject(Morph()), {{0, 2}}}; }
Fixture SkeletalRecord() { return {datakit::WriteSkeletalObject(Skeleton()), {{0, 2}, {2, 2}}}; }
Fixture VertexRecord() { return {datakit::WriteVertexObject(VertexObject()), {{0, 2}, {2, 2}}}; }

// Loads the record, plays every animation of it and builds its meshes.
int LoadAnimatedObject(Env& env, const Bytes& bytes)
{
    LZMAFile* f = env.Stream("/Res/object.bin", bytes);
    if (!f)
        return -1000;
    u16 excluded[1] = {1};
    // The record's length in bytes goes in as the last argument.
    std::unique_ptr<CAniObj> obj(CAniObj::LoadObj(f, excluded, 1, nullptr, 0, nullptr, 0, false, int(bytes.size())));
    LZMAFile::Close(f);
    if (!obj)
        return -1;
    std::unique_ptr<CAniMgr> player(CAniMgr::LoadAni(obj.get()));
    if (player) {
        for (int a = 0; a < obj->GetAniCount(); a++) {
            player->SetAnim(a, CAniMgr::MODE_FORWARD, 0);
            // Frames 0 to 1536 in steps of 512, then 5000 beyond them; each one is built after it
            // is set.
            for (int frame : {0, 512, 1024, 1536, 5000}) {
                player->SetFrame(frame);
                player->BuildFrame();
            }
            for (int m = 0; m < obj->GetMeshCount(); m++) {
                VEC min, max;
                obj->GetBoundingBox(a, 0, m, min, max);
            }
        }
        // Called once the player has run every animation.
        CAniMgr::ClearCurrentQuats();
    }
    if (obj->GetMeshCount() > 0) {
        // Meshes are built only when the object has any, into an array of that many.
        std::unique_ptr<CBaseMesh[]> meshes(new CBaseMesh[obj->GetMeshCount()]);
        obj->BuildBaseMeshes(meshes.get(), false);
    }
    return 0;
}

// ---- the objects library index ----

Fixture ObjectsLibraryIndex()
{
    datakit::MorphObject small = Morph();
    small.animations.resize(1);
    // Ids 0 and 1200 hold a one-animation morph object and id 7 an empty object.
    return {datakit::WriteObjectsLibrary({{0, datakit::WriteMorphObject(small)},
                                            {7, datakit::WriteEmptyObject()},
                                            {1200, datakit::WriteMorphObject(small)}}),
            LibraryIndexFields(4)};
}

int LoadObjectsLibrary(Env& env, const Bytes& bytes)
{
    env.dirs.Put(KFile_ObjectsLib, bytes);
    ObjectsLibrary lib;
    int rc = lib.Init();
    if (rc != 0)
        return rc;
    for (int i = 0; i < lib.m_objNumber; i++) {
        // Each object's offset must lie within the file.
        EXPECT_LE(size_t(lib.m_objOffsets[i]), bytes.size()) << i;
        if (lib.LoadObjectIndex(i) == 0 && lib.GetObjAnimIndex(i)) {
            EXPECT_NE(lib.GetObjMeshIndex(i), nullptr);
        }
    }
    // 65535 is not in the library; usage is cleaned afterwards whatever was loaded.
    for (int id : {0, 7, 1200, 65535})
        lib.LoadObject(u16(id));
    lib.CleanUsage(ObjectsLibrary::RANGE_ALL);
    return 0;
}

// ---- level archives and their descriptors ----

Fixture LevelArchive()
{
    datakit::LevelDescriptorData d;
    datakit::LevelMissionExclusions a;
    // The first mission has exclusion lists of every kind, 60000 among the animations; the second
    // excludes nothing.
    a.animations = {3, 60000};
    a.textures = {100};
    a.meshGroups = {2};
    a.characters = {4, 5};
    d.missions = {a, datakit::LevelMissionExclusions{}};
    // Parameters for two missions, interrogation on for the first only, followed by a text and a
    // negative short.
    for (int k = 0; k < 2; k++) {
        datakit::LevelMissionParams m;
        m.minimap[2] = 300;
        m.interrogation = k == 0;
        auto p = datakit::MissionParams(m);
        d.params.insert(d.params.end(), p.begin(), p.end());
    }
    d.params.push_back(datakit::LevelParam::Text("name"));
    d.params.push_back(datakit::LevelParam::Short(-3));
    Fixture f{datakit::BuildLevelArchive(datakit::BuildLevelDescriptor(d), {{1, 2, 3}, {4}, {}},
                                         {Pattern(10, 1), Pattern(15, 2)}),
              {}};
    AddBarFields(f.bytes, 0, f.fields);
    size_t entry0 = BarEntryStart(f.bytes, 0, 0);
    // The archive's own table and the tables inside entries 0 and 4 all add fields.
    AddBarFields(f.bytes, entry0, f.fields);
    size_t table4 = BarEntryStart(f.bytes, 0, 4);
    AddBarFields(f.bytes, table4, f.fields);
    // The mission count and the first exclusion list's count behind entry 0's table.
    size_t counts = entry0 + 2 + 4 * (f.bytes[entry0] | f.bytes[entry0 + 1] << 8);
    // Entry 0's table is a 2-byte count and 4 bytes per entry, so with 3 entries the counts sit at
    // entry0 + 14.
    f.fields.push_back({counts, 2});
    f.fields.push_back({counts + 2, 2});
    return f;
}

int LoadLevel(Env& env, const Bytes& bytes)
{
    const char* path = "/Res/level02.bar";
    env.dirs.Put(path, bytes);
    FileHeader header;
    LevelMissionArrays level;
    LevelDescriptor* slot = nullptr;
    // The descriptor is allocated into slot and deleted afterwards whether or not the load
    // succeeded.
    int rc = LevelDescriptor::SafeLoadInto(slot, path, header, &level);
    if (rc == 0) {
        LevelDescriptor& d = *slot;
        EXPECT_GE(d.missionsNumber, 0);
        EXPECT_LE(d.missionsNumber, int(LevelDescriptor::MAX_MISSIONS));
        for (int m = 0; m < d.missionsNumber; m++) {
            EXPECT_LE(uint64_t(d.missionOffsets[m]) + d.missionSizes[m], bytes.size()) << m;
            // Summing every value, for each mission, reads each exclusion list up to its count.
            u32 sum = level.levelMinimapCoords[4 * m + 3] + level.m_bHasPickpocketing[m] + d.levelFog[m];
            for (int i = 0; i < d.nbExcludedAnimations[m]; i++)
                sum += d.excludedAnimations[m][i];
            for (int i = 0; i < d.nbExcludedTextures[m]; i++)
                sum += d.excludedTextures[m][i];
            for (int i = 0; i < d.nbExcludedMeshGroups[m]; i++)
                sum += d.excludedMeshGroups[m][i];
            for (int i = 0; i < d.nbExcludedChrs[m]; i++)
                sum += d.excludedChrs[m][i];
            (void)sum;
        }
        for (int p = 0; p < d.levelParamsNumber; p++) {
            // A text parameter must end within the file's length.
            if (d.levelParamsTypes[p] == LevelDescriptor::PARAM_STRING && d.levelParams[p]) {
                EXPECT_LT(strlen(reinterpret_cast<const char*>(d.levelParams[p])), bytes.size());
            }
        }
    }
    delete slot;
    return rc;
}

// ---- mission resources ----

class FixedLevel : public IResourceLevel {
public:
    // Returns the lower bound, so each weighted draw is the same on every run.
    int getRand(int a, int b) override { return a < b ? a : b; }
};

Fixture MissionResource()
{
    datakit::MissionResource r;
    datakit::ResWaypoint a;
    a.id = 11;
    a.props = {8, 9};
    a.links = {12};
    a.children = {{{6, 10, -20, 3}}};
    datakit::ResWaypoint b;
    b.id = 12;
    b.links = {11};
    r.waypoints = {a, b};
    r.categories = {{5, {1, 2}}, {6, {3, 4}}};
    r.strings = {{70, "abc"}, {71, ""}};
    datakit::ResScript s;
    s.id = 1;
    s.prob = 10;
    s.categ = 5;
    s.actions = {{100, {1, 2}}, {101, {}}};
    r.scripts = {s};
    datakit::ResCutscene cs;
    cs.id = 33;
    cs.actors = {{{1, 2, 0, -1}}};
    cs.actions = {{1, 3, 40, 1, 16, {5}}};
    cs.finalActions = {{4, 3, 40, 0, 30, {}}};
    r.cutscenes = {cs};
    // B as a 4-byte field, then 16 two-byte counts from RES_HEAD_COUNTS.
    Fixture f{datakit::BuildMissionResource(r), {{datakit::RES_HEAD_SIZE_B, 4}}};
    for (int i = 0; i < 16; i++)
        f.fields.push_back({size_t(datakit::RES_HEAD_COUNTS + 2 * i), 2});
    return f;
}

int LoadMissionResource(Env& env, const Bytes& bytes)
{
    LZMAFile* f = env.Stream("/Res/mission.bin", bytes);
    if (!f)
        return -1000;
    FixedLevel level;
    CGameResource res(&level);
    int rc = res.Load(f);
    LZMAFile::Close(f);
    if (rc != 0)
        return rc;
    const u8* begin = res.m_buffer;
    const u8* end = res.m_buffer + res.m_bufferSize;
    // A zero count passes with any pointer; a positive count needs n records of size bytes from p
    // inside the buffer, and a negative one fails; two props, for example, need 4 bytes.
    auto inside = [&](const void* p, int n, size_t size) {
        const u8* b = static_cast<const u8*>(p);
        return n == 0 || (n > 0 && b >= begin && b + size_t(n) * size <= end);
    };
    for (int i = 0; i < res.m_nWaypoints; i++) {
        const WAYPOINT& w = res.m_waypoints[i];
        EXPECT_TRUE(inside(w.pProps, w.nProps, 2)) << "waypoint " << i;
        EXPECT_TRUE(inside(w.pLinks, w.nLinks, 2)) << "waypoint " << i;
        EXPECT_TRUE(inside(w.pChildren, w.nChildren, sizeof(WP_CHILD))) << "waypoint " << i;
        // Every waypoint's timer is reset and read back after its pointers are checked.
        res.ResetTimer(i, -1);
        res.GetTimer(i, 0);
    }
    for (int i = 0; i < res.m_nStrings; i++)
        EXPECT_LT(strlen(reinterpret_cast<const char*>(res.m_pStrings[i].pString)), bytes.size());
    for (int i = 0; i < res.m_nScripts; i++) {
        const SCRIPT& s = res.m_pScripts[i];
        EXPECT_TRUE(inside(s.pActions, s.nActions, sizeof(SCRIPT_ACTION))) << "script " << i;
        for (int k = 0; k < s.nActions; k++)
            EXPECT_TRUE(inside(s.pActions[k].pParams, s.pActions[k].nParams, 2)) << "script " << i;
        res.GetScript(s.categ, s.stance, -1);
    }
    for (int i = 0; i < res.m_nCutscenes; i++) {
        const CUTSCENE& c = res.m_pCutscenes[i];
        EXPECT_TRUE(inside(c.pActors, c.nActors, sizeof(ACTOR))) << "cutscene " << i;
        // Final actions follow the ordinary ones, so both are checked as one run of records.
        EXPECT_TRUE(inside(c.pActions, c.nActions + c.nFinalActions, sizeof(CUTSCENE_ACTION))) << "cutscene " << i;
        for (int k = 0; k < c.nActions + c.nFinalActions; k++)
            EXPECT_TRUE(inside(c.pActions[k].pParams, c.pActions[k].nParams, 2)) << "cutscene " << i;
    }
    res.WaypointById(12);
    return 0;
}

// ---- particle blocks ----

Fixture ParticleBlock()
{
    datakit::ParticleRecord a, b;
    b.lifeMin = 3;
    b.lifeMax = 30;
    b.textureId = 5;
    b.systemLife = 20;
    b.gravitationAngle = 90;
    b.gravitationSteps = 4;
    Fixture f{datakit::BuildParticleBlock({a, b}), {}};
    // Every 4-byte word of the block is a field.
    for (size_t at = 0; at < f.bytes.size(); at += 4)
        f.fields.push_back({at, 4});
    return f;
}

// The systems run on what was read; the manager is emptied either way.
int RunParticles(ParticleManager& manager, int rc)
{
    if (rc == 0) {
        manager.start_systems();
        Vector3d at;
        // Six updates run the started systems on what was read.
        for (int tick = 0; tick < 6; tick++)
            manager.update_systems(&at);
    }
    manager.reset();
    return rc;
}

int LoadParticleBlock(Env& env, const Bytes& bytes)
{
    FakeEffectsLevel level;
    ParticleManager manager;
    return RunParticles(manager,
                        manager.loadParametersFromBuffer(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
}

// ---- the input script of headless runs ----

Fixture InputScript()
{
    // One event per line: time, verb and arguments, with a # comment on one line.
    const char text[] = "0 down 0 100 200\n3 move 0 120 210\n5 up 0 120 210\n"
                        "6 key side_up\n7 background # pause\n8 foreground\n9 quit\n";
    return {Bytes(text, text + sizeof text - 1), {}};
}

int LoadInputScript(Env& env, const Bytes& bytes)
{
    // The text parsed from memory gives the result; the same bytes are then written under /Home
    // and loaded by path, where only reading without fault is tested.
    std::string text(bytes.begin(), bytes.end());
    std::vector<Platform::InputEvent> events;
    std::string error;
    int rc = Platform::ParseInputScript(text.c_str(), events, error) ? 0 : -1;
    env.dirs.Put("/Home/input.txt", bytes);
    std::vector<Platform::InputEvent> fromFile;
    Platform::LoadInputScript(env.dirs.Host("/Home/input.txt").c_str(), fromFile, error);
    return rc;
}

// The tables and blocks are small, so every cut and every position of them is tried.
const Limits kWhole = {4096, 4096, 80};

// Each entry pairs a name with the fixture that builds the good bytes and the loader run on each
// copy; the small ones add kWhole.
const Kind<Env> kKinds[] = {
    {"BarTable", Bar, LoadBar, kWhole},
    {"LzmaStream", Lzma, LoadLzma},
    {"CheckpointFile", CheckpointFile, LoadCheckpoint},
    {"CheckpointBlock", CheckpointBlock, LoadCheckpointBlock, kWhole},
    {"ProfileFile", ProfileFile, LoadProfile},
    {"ProfileData", ProfileData, LoadProfileData},
    {"LanguageFile", Language, LoadLanguage},
    {"SpriteStream", SpriteStream, LoadSpriteStream, kWhole},
    {"SpritesBar", SpritesBar, LoadSpritesBar},
    {"CharacterMap", CharMap, LoadCharMap},
    {"PalettisedImage", PalettisedImage, LoadPalettisedImage},
    {"MorphObject", MorphRecord, LoadAnimatedObject, kWhole},
    {"SkeletalObject", SkeletalRecord, LoadAnimatedObject, kWhole},
    {"VertexObject", VertexRecord, LoadAnimatedObject, kWhole},
    {"ObjectsLibrary", ObjectsLibraryIndex, LoadObjectsLibrary},
    {"LevelArchive", LevelArchive, LoadLevel},
    {"MissionResource", MissionResource, LoadMissionResource, kWhole},
    {"ParticleBlock", ParticleBlock, LoadParticleBlock},
    {"InputScript", InputScript, LoadInputScript, kWhole},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct FileKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

// Each instance makes its own Env, so every kind starts with a fresh scratch zone and no game
// object.
TEST_P(FileKinds, DamagedFilesAreRefusedOrReadSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Loaders, FileKinds, ::testing::ValuesIn(kKinds), KindName<Env>);

}  // namespace file_kinds_test
