#include "common/SaveBlock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Lib3D/GX_Math.h"
#include "common/Types.h"
#include "osp/Io.h"
#include "osp/Log.h"

namespace {

void PutU32(u8* at, u32 v)
{
    for (int i = 0; i < 4; i++)
        at[i] = static_cast<u8>(v >> (8 * i));
}

u32 GetU32(const u8* at) { return at[0] | (at[1] << 8) | (at[2] << 16) | (u32(at[3]) << 24); }

bool ReadU32(FILE* f, u32& v)
{
    u8 b[4];
    if (fread(b, 1, 4, f) != 4)
        return false;
    v = GetU32(b);
    return true;
}

// Opens a save file for reading. When it does not open, *failure is -102 for no
// file; a file that is there and still does not open (no read permission, a kind
// of file nothing reads) is named with the reason and gives -100: it is neither
// "no save" nor a damaged one, and no save may be written over it.
FILE* OpenSave(const char* path, int* failure)
{
    FILE* f = Osp::Io::OpenGameFile(path, "rb");
    if (f)
        return f;
    const int reason = errno;
    if (!Osp::Io::GameFileExists(path)) {
        *failure = -102;
        return nullptr;
    }
    AppLog("Warning: the save file \"%s\" is there but cannot be read (%s); it is left as it is, and no save is "
           "written over it",
           path, strerror(reason));
    *failure = -100;
    return nullptr;
}

// True when the open file holds exactly `size` bytes equal to `bytes`; closes it.
bool FileHolds(FILE* f, const u8* bytes, size_t size)
{
    u8 chunk[4096];
    size_t at = 0;
    bool same = true;
    while (same) {
        const size_t n = fread(chunk, 1, sizeof(chunk), f);
        same = n <= size - at && memcmp(chunk, bytes + at, n) == 0;
        at += n;
        if (n < sizeof(chunk))
            break;
    }
    fclose(f);
    return same && at == size;
}

// Builds the whole file in memory (head fields, then the data) and replaces the
// old one, unless that one already holds the same bytes: a mission load saves
// the checkpoint its loading state has just saved, and an unchanged file needs
// no new copy, no flush and no rename. An old file that cannot be read is kept.
int WriteSaveFile(const char* path, const u32* head, int headCount, const void* data, int size)
{
    u8 file[12 + SAVE_BLOCK_MAX];
    int headSize = 4 * headCount;
    for (int i = 0; i < headCount; i++)
        PutU32(file + 4 * i, head[i]);
    memcpy(file + headSize, data, static_cast<size_t>(size));
    const size_t total = static_cast<size_t>(headSize + size);
    int failure = 0;
    FILE* old = OpenSave(path, &failure);
    if (!old && failure != -102)
        return -103;
    if (old && FileHolds(old, file, total))
        return 0;
    return Osp::Io::WriteGameFileAtomically(path, file, total) == 0 ? 0 : -103;
}

// Copies the file at `from` to a new file `to`; false (and no copy left) when
// either does not open, a read fails or a write fails.
bool CopyGameFile(const char* from, const char* to)
{
    FILE* in = Osp::Io::OpenGameFile(from, "rb");
    if (!in)
        return false;
    bool ok;
    {
        Osp::Io::File out;
        ok = !Osp::Base::IsFailed(out.Construct(to, "wb"));
        char chunk[4096];
        size_t n;
        while (ok && (n = fread(chunk, 1, sizeof(chunk), in)) > 0)
            ok = !Osp::Base::IsFailed(out.Write(chunk, static_cast<int>(n)));
        ok = ok && !ferror(in) && !Osp::Base::IsFailed(out.Flush());
    }
    fclose(in);
    if (!ok)
        Osp::Io::RemoveGameFile(to);
    return ok;
}

// True when the two files hold the same bytes.
bool SameGameFiles(const char* a, const char* b)
{
    FILE* fa = Osp::Io::OpenGameFile(a, "rb");
    FILE* fb = fa ? Osp::Io::OpenGameFile(b, "rb") : nullptr;
    bool same = fa && fb;
    while (same) {
        char ca[4096], cb[4096];
        const size_t na = fread(ca, 1, sizeof(ca), fa), nb = fread(cb, 1, sizeof(cb), fb);
        same = na == nb && memcmp(ca, cb, na) == 0;
        if (na == 0)
            break;
    }
    if (fa)
        fclose(fa);
    if (fb)
        fclose(fb);
    return same;
}

enum { MAX_DAMAGED_COPIES = 10 };

} // namespace

void KeepDamagedSave(const char* path)
{
    if (Osp::Io::GameFolderExists(path)) {
        AppLog("Warning: the save file \"%s\" is a folder, not a file, and is read as no save; it holds nothing to "
               "keep, and no save can be written there until it is moved away",
               path);
        return;
    }
    char copy[Osp::Io::MAX_GAME_PATH];
    for (int n = 0; n < MAX_DAMAGED_COPIES; n++) {
        if (n == 0)
            snprintf(copy, sizeof(copy), "%s.damaged", path);
        else
            snprintf(copy, sizeof(copy), "%s.damaged.%d", path, n);
        if (Osp::Io::GameFileExists(copy)) {
            if (!SameGameFiles(path, copy))
                continue;
        } else if (!CopyGameFile(path, copy)) {
            break;
        }
        AppLog("Warning: the save file \"%s\" is damaged and is read as no save; its bytes are kept in \"%s\"", path,
               copy);
        return;
    }
    AppLog("Warning: the save file \"%s\" is damaged and is read as no save; its bytes could not be kept", path);
}

int DumpBlockToCard(void* path, void* data, int size)
{
    if (!path || !data || size <= 0 || size > SAVE_BLOCK_MAX)
        return -103;
    const u32 head[2] = {SAVE_MAGIC, ComputeCRC(static_cast<const u8*>(data), size)};
    return WriteSaveFile(static_cast<const char*>(path), head, 2, data, size);
}

int WriteBlockToFile(const void* path, void* data, int size)
{
    if (!path || !data || size <= 0 || size > SAVE_OPTIONS_MAX)
        return -103;
    const u32 head[3] = {SAVE_MAGIC, static_cast<u32>(size), ComputeCRC(static_cast<const u8*>(data), size)};
    return WriteSaveFile(static_cast<const char*>(path), head, 3, data, size);
}

int ReadBlockFromCard(void* path, void* buffer, int version)
{
    if (!path || !buffer)
        return -100;
    int failure = 0;
    FILE* f = OpenSave(static_cast<const char*>(path), &failure);
    if (!f)
        return failure;
    u8* block = static_cast<u8*>(buffer);
    u32 magic, crc;
    int result = 0;
    if (!ReadU32(f, magic))
        result = -100;
    else if (magic != SAVE_MAGIC)
        result = -102;
    else if (!ReadU32(f, crc) || fread(block, 1, 4, f) != 4)
        result = -100;
    else if (block[0] != static_cast<u8>(version) || version < 0 || version > 255)
        result = -101;
    else {
        int size = static_cast<s16>(block[2] | (block[3] << 8));
        if (size < 4 || size > SAVE_BLOCK_MAX)
            result = -101;
        else if (fread(block + 4, 1, static_cast<size_t>(size - 4), f) != static_cast<size_t>(size - 4))
            result = -100;
        else if (ComputeCRC(block, size) != crc)
            result = -101;
    }
    fclose(f);
    if (result != 0)
        KeepDamagedSave(static_cast<const char*>(path));
    return result;
}

int ReadBlockFromFile(const void* path, void* buffer, int* length)
{
    if (!path || !buffer)
        return -100;
    int failure = 0;
    FILE* f = OpenSave(static_cast<const char*>(path), &failure);
    if (!f)
        return failure;
    u32 magic, size, crc;
    int result = 0;
    if (!ReadU32(f, magic) || magic != SAVE_MAGIC)
        result = -102;
    else if (!ReadU32(f, size))
        result = -100;
    else if (size > SAVE_OPTIONS_MAX)
        result = -101;
    else if (!ReadU32(f, crc) || fread(buffer, 1, size, f) != size)
        result = -100;
    else if (ComputeCRC(static_cast<const u8*>(buffer), static_cast<int>(size)) != crc)
        result = -101;
    fclose(f);
    if (result != 0)
        KeepDamagedSave(static_cast<const char*>(path));
    else if (length)
        *length = static_cast<int>(size);
    return result;
}

int DeleteSaveFile(const void* path)
{
    if (!path)
        return -1;
    return Osp::Io::RemoveGameFile(static_cast<const char*>(path));
}
