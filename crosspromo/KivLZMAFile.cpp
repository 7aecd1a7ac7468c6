/*
 * Reads fixed-width little-endian values from a KivIResourceReadI obtained through
 * KivIFileReadI::Open, which the object owns and deletes. The typed readers ignore the result of
 * read, so bytes that are missing come out as zeros, not as an error.
 */
#include "crosspromo/KivLZMAFile.h"

#include <cstring>

#include "crosspromo/KivFile.h"
#include "crosspromo/Memory.h"
#include "osp/Io.h"

KivLZMAFile::KivLZMAFile() : pFile(nullptr) {}

KivLZMAFile::~KivLZMAFile() { delete pFile; }

KivLZMAFile* KivLZMAFile::Open(const char* name, int cache, int offset, bool lzma)
{
    KivIResourceReadI* reader = KivIFileReadI::Open(name, cache, offset);
    if (!reader)
        return nullptr;
    KivLZMAFile* f = NEW_KIV KivLZMAFile();
    if (!f) {
        delete reader;
        return nullptr;
    }
    f->pFile = reader;
    return f;
}

void KivLZMAFile::Close(KivLZMAFile*& f)
{
    // Nulls the caller's pointer so it cannot be closed twice.
    delete f;
    f = nullptr;
}

int KivLZMAFile::GetSize(const char* name, int cache, int offset, bool lzma)
{
    char path[KivIFileReadI::PATH_SIZE];
    Osp::Io::File file;
    if (!KivIFileReadI::MakePath(name, path, sizeof(path)) || Osp::Base::IsFailed(file.Construct(path, "rb", false)))
        return 0;
    if (Osp::Base::IsFailed(file.Seek(Osp::Io::FILESEEKPOSITION_END, 0)))
        return 0;
    // After the seek to the end, the position is the byte size.
    int size = file.Tell();
    return size < 0 ? 0 : size;
}

// A partial read counts as a failure: a typed value made of some file bytes and
// some stale ones would be believed.
int KivLZMAFile::read(void* buffer, unsigned size)
{
    if (!pFile || !buffer)
        return -1;
    int got = pFile->Read(buffer, size);
    if (got < 0)
        got = 0;
    if ((unsigned)got == size)
        return 0;
    memset(static_cast<uint8_t*>(buffer) + got, 0, size - (unsigned)got);
    return -1;
}

void KivLZMAFile::skip(int n)
{
    if (pFile)
        pFile->Skip(n);
}

int8_t KivLZMAFile::readChar()
{
    uint8_t b[1];
    read(b, 1);
    return (int8_t)b[0];
}

int16_t KivLZMAFile::readShort()
{
    uint8_t b[2];
    read(b, 2);
    // Assembled by shifts, so the result does not depend on the host byte order.
    return (int16_t)(uint16_t)(b[0] | b[1] << 8);
}

int32_t KivLZMAFile::readInt()
{
    uint8_t b[4];
    read(b, 4);
    return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

double KivLZMAFile::readDouble()
{
    uint8_t b[8];
    read(b, 8);
    uint64_t bits = 0;
    for (int i = 7; i >= 0; i--)
        bits = bits << 8 | b[i];
    double d;
    // The eight bytes form the bit pattern of the double; memcpy reinterprets them without
    // breaking aliasing rules.
    memcpy(&d, &bits, sizeof(d));
    return d;
}
