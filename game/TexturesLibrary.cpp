/*
 * Reads the texture index once, then loads or frees textures by their flags, either in one call or
 * in steps of 20 over a stream kept open between calls. Init reads ids and record offsets and
 * creates the dummy. SetTexFlags, called on the library or through its mesh link, marks textures.
 * Refresh then walks the slots in index order through ProcessTextures, which only reads forward in
 * the file. CleanUsage clears marks and frees textures by id class. Slots, ids, offsets and flags
 * are all indexed by position in the index.
 */
#include "TexturesLibrary.h"

#include <cstdint>

#include "Lib3D/GX_Math.h"
#include "Lib3D/Texture.h"
#include "LoadFailure.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

TexturesLibrary::TexturesLibrary()
    : m_dummyTex(nullptr), m_texLib(nullptr), m_texNumber(0), m_texOffsets(nullptr), m_texTypes(nullptr),
      m_texFlags(nullptr), m_pFile(nullptr), m_meshLink(this)
{
}

// Ids outside the u16 range are ignored rather than cut down, so 65537 never reaches texture 1.
void TexturesLibrary::MeshLink::SetTexFlags(int id, int flags)
{
    if (id >= 0 && id <= 0xFFFF)
        m_lib->SetTexFlags(static_cast<u16>(id), static_cast<u8>(flags));
}

TTexture** TexturesLibrary::MeshLink::GetTexture(int id)
{
    return id >= 0 && id <= 0xFFFF ? m_lib->GetTexture(static_cast<u16>(id)) : nullptr;
}

// The global mesh link is cleared only when it still names this library. CleanUsage runs only when
// Init got the arrays, and it frees every loaded texture before the slots are deleted.
TexturesLibrary::~TexturesLibrary()
{
    if (g_pMeshTextures == &m_meshLink)
        g_pMeshTextures = nullptr;
    if (m_texLib && m_texFlags && m_texTypes)
        CleanUsage(RANGE_ALL);
    CloseStream();
    delete[] m_texOffsets;
    delete[] m_texFlags;
    delete[] m_texTypes;
    delete[] m_texLib;
    delete m_dummyTex;
}

int TexturesLibrary::Init()
{
    LZMAFile* f = LZMAFile::Open(KFile_TexturesLib, 0, 0, false);
    if (!f)
        return -1;
    int n = f->readShort();
    if (n <= 0) {
        LZMAFile::Close(f);
        return -8;
    }
    int rc = 0;
    // The index has one more entry than there are textures, because the last offset marks the end
    // of the last record.
    m_texNumber = n - 1;
    if (!(m_texOffsets = new int[n]()))
        rc = -2;
    else if (!(m_texFlags = new u8[n]()))
        rc = -3;
    else if (!(m_texTypes = new u16[n]()))
        rc = -4;
    else if (!(m_texLib = new TTexture*[n]()))
        rc = -5;
    else if (!(m_dummyTex = new TTexture(-1)))
        rc = -6;
    else if (m_dummyTex->CreateDummy() != 0)
        rc = -7;
    if (rc == 0) {
        // A 2-byte count and 6-byte entries put the records at 2 + 6n, for example 20 when n is 3.
        const int64_t base = 2 + 6ll * n;
        const int64_t length = f->GetLength();
        for (int i = 0; i < n && rc == 0; i++) {
            int64_t at = base + f->readInt();
            m_texTypes[i] = static_cast<u16>(f->readShort());
            // This check keeps every record between the index end and the file end in ascending
            // order; the extra last entry is checked the same way.
            if (at < base || at > length || (i > 0 && at < m_texOffsets[i - 1]))
                rc = -8;
            m_texOffsets[i] = static_cast<int>(at);
        }
    }
    LZMAFile::Close(f);
    if (rc != 0) // a failed index leaves no texture to look up
        m_texNumber = 0;
    else
        g_pMeshTextures = &m_meshLink;
    return rc;
}

// Binary search that relies on ids ascending in the index. It returns -1 for an absent id, and
// always returns -1 when m_texNumber is 0.
int TexturesLibrary::GetTexIdx(int id)
{
    int lo = 0, hi = m_texNumber - 1;
    while (hi >= lo) {
        int mid = (lo + hi) / 2;
        if (m_texTypes[mid] < id)
            lo = mid + 1;
        else if (m_texTypes[mid] == id)
            return mid;
        else
            hi = mid - 1;
    }
    return -1;
}

int TexturesLibrary::SetTexFlags(u16 id, u8 flags)
{
    int i = GetTexIdx(id);
    if (i >= 0)
        m_texFlags[i] |= flags;
    return i;
}

int TexturesLibrary::GetTexFlags(u16 id, u8 flags)
{
    int i = GetTexIdx(id);
    return i >= 0 ? m_texFlags[i] & flags : 0;
}

TTexture** TexturesLibrary::GetTexture(u16 id)
{
    int i = GetTexIdx(id);
    return i >= 0 ? &m_texLib[i] : nullptr;
}

bool TexturesLibrary::IsLoaded(int index) const
{
    return index >= 0 && index < m_texNumber && m_texLib[index] && m_texLib[index] != m_dummyTex;
}

void TexturesLibrary::CloseStream()
{
    LZMAFile::Close(m_pFile);
}

// Deletes the texture without touching the slot, so the caller must overwrite it, as
// ProcessTextures does with the dummy.
void TexturesLibrary::FreeTexture(int i)
{
    if (IsLoaded(i))
        delete m_texLib[i];
}

// The stream can only move forward; skip returning 0 is taken as success.
bool TexturesLibrary::SeekTexture(LZMAFile* file, int i)
{
    int at = file->ftell();
    if (at > m_texOffsets[i])
        return false;
    return file->skip(m_texOffsets[i] - at) == 0;
}

// Unwanted textures are freed and given the dummy, and wanted ones that are already loaded stay.
// Reading offset i + 1 stays in range because the offsets hold one entry past the last texture.
int TexturesLibrary::ProcessTextures(LZMAFile* file, int first, int last)
{
    for (int i = first; i <= last; i++) {
        TempYieldFunc();
        if (!Wanted(i)) {
            FreeTexture(i);
            m_texLib[i] = m_dummyTex;
            continue;
        }
        if (IsLoaded(i))
            continue;
        TTexture* tex = new TTexture(i);
        if (!tex)
            return -2;
        // The record must load and end inside its own bytes; a failed one is not kept.
        if (!SeekTexture(file, i) || tex->LoadTex(file) != 0 || file->ftell() > m_texOffsets[i + 1]) {
            delete tex;
            m_texLib[i] = m_dummyTex;
            // Returns at once, so textures after i in the range are left as they were.
            return -22;
        }
        m_texLib[i] = tex;
    }
    return 0;
}

bool TexturesLibrary::Wanted(int index) const
{
    return (m_texFlags[index] & (FLAG_NEEDED | FLAG_EXCLUDED)) == FLAG_NEEDED;
}

bool TexturesLibrary::AnyToRead() const
{
    for (int i = 0; i < m_texNumber; i++)
        if (Wanted(i) && !IsLoaded(i))
            return true;
    return false;
}

int TexturesLibrary::Refresh(int step)
{
    const int rc = RefreshStep(step);
    // The library's file is named in the report of the load that stops here.
    if (rc < 0)
        NoteLoadFailure(KFile_TexturesLib);
    return rc;
}

int TexturesLibrary::RefreshStep(int step)
{
    if (step < 0) {
        // A stream of its own, so a staged refresh in progress keeps its place;
        // the file is opened only when a texture is to be read from it.
        LZMAFile* f = nullptr;
        // With nothing to read, f stays null; ProcessTextures then only frees or keeps textures
        // and never touches the stream.
        if (AnyToRead() && !(f = LZMAFile::Open(KFile_TexturesLib, 0, 0, false)))
            return -1;
        int rc = m_texNumber > 0 ? ProcessTextures(f, 0, m_texNumber - 1) : 0;
        LZMAFile::Close(f);
        return rc != 0 ? rc : REFRESH_DONE;
    }
    if (step == 0)
        return 0;
    if (step == 1) {
        CloseStream();
        m_pFile = LZMAFile::Open(KFile_TexturesLib, 0, 0, false);
        return m_pFile ? 0 : -1;
    }
    if (!m_pFile)
        return -1;
    // Step 2 covers textures 0-19 and step 3 covers 20-39. With 40 textures, step 4 gets first =
    // 40, processes nothing and returns 0, and step 5 finishes. The 64-bit math keeps large steps
    // from overflowing.
    const int64_t first = int64_t(TEXTURES_PER_STEP) * (step - 2);
    if (first > m_texNumber) {
        CloseStream();
        return REFRESH_DONE;
    }
    int64_t last = first + TEXTURES_PER_STEP - 1;
    if (last > m_texNumber - 1)
        last = m_texNumber - 1;
    int rc = ProcessTextures(m_pFile, static_cast<int>(first), static_cast<int>(last));
    if (rc != 0)
        CloseStream();
    return rc;
}

// Id 500 is chosen only with bit 0 and id 40000 only with bit 2; id 0xFFFF is chosen by RANGE_ALL
// alone.
bool TexturesLibrary::InRange(u16 id, int range)
{
    if (range == RANGE_ALL)
        return true;
    if (id < 1000)
        return (range & 1) != 0;
    if (id < 30000)
        return (range & 2) != 0;
    return id != 0xFFFF && (range & 4) != 0;
}

// Clears both marks of the chosen textures and deletes the loaded ones, leaving their slots null
// rather than the dummy; slots holding the dummy keep it.
void TexturesLibrary::CleanUsage(int range)
{
    for (int i = m_texNumber - 1; i >= 0; i--) {
        if (!InRange(m_texTypes[i], range))
            continue;
        m_texFlags[i] = 0;
        if (IsLoaded(i)) {
            delete m_texLib[i];
            m_texLib[i] = nullptr;
        }
    }
}
