// A typed little-endian reader over one byte source. Despite its name it
// decompresses nothing: the library's packs are stored plain.
#pragma once
#include <cstdint>

class KivIResourceReadI;

class KivLZMAFile {
public:
    // Null (nothing kept) when the file does not open. Cache, offset and the LZMA
    // flag are accepted and ignored.
    static KivLZMAFile* Open(const char* name, int cache = -1, int offset = 0, bool lzma = false);
    static void Close(KivLZMAFile*& f);
    // Byte size of the named file; 0 when it does not open.
    static int GetSize(const char* name, int cache = -1, int offset = 0, bool lzma = false);

    ~KivLZMAFile();
    // 0 when every byte asked for was read, -1 otherwise (the rest of buffer is
    // then zero).
    int read(void* buffer, unsigned size);
    void skip(int n);
    // Each reads its width little-endian; a short read gives 0.
    int8_t readChar();
    int16_t readShort();
    int32_t readInt();
    double readDouble();

private:
    KivLZMAFile();
    KivIResourceReadI* pFile;
};
