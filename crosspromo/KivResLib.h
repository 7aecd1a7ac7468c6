// ".bar" packs of the library: s16 N, N s32 offsets counted from the end of the
// table, then the N - 1 entries back to back (the last offset marks the end of the
// data). A pack is read forward only, entry by entry.
#pragma once
#include <cstdint>

class KivLZMAFile;

class KivResLibHeader {
public:
    enum { ERR_NO_STREAM = -1, ERR_NO_ENTRIES = -2, ERR_BAD_TABLE = -3 };

    KivResLibHeader();
    ~KivResLibHeader();
    // Reads the table and keeps each offset made absolute (+ baseOffset + 2 + 4N).
    // The end of the table on success; ERR_NO_STREAM, ERR_NO_ENTRIES for N <= 0,
    // ERR_BAD_TABLE for a cut table, a first offset other than 0 or offsets that
    // go backwards.
    int LoadHeader(KivLZMAFile* stream, unsigned baseOffset);
    // Size and absolute offset of entry id; 0 for the last table id and beyond.
    uint32_t GetSize(unsigned id) const;
    uint32_t GetOffset(unsigned id) const;
    // Where the data ends (the last offset); 0 without a table.
    uint32_t GetEnd() const;
    uint32_t GetFilesNumber() const { return m_filesNumber; }

private:
    void Free();
    uint32_t* m_offsetsArray;
    uint32_t m_filesNumber;
};

class KivResLib {
public:
    // Null (nothing kept) when the file does not open, its table is bad or its
    // entries reach past its end. Cache, offset and the LZMA flag are ignored.
    static KivResLib* Open(const char* name, int cache = -1, int offset = 0, bool lzma = false);
    static void Close(KivResLib*& lib);

    ~KivResLib();
    // Reads entry id whole into buffer; a null buffer first gets a new block of
    // GetFileSize(id) bytes (the caller frees it with delete[]). 1 on success; 0 for
    // an id outside the pack, one at or before an entry already read (the pack is
    // forward only), a block that cannot be had, or a cut file (a block made here
    // is then freed and the buffer nulled).
    int ReadFile(char*& buffer, int id);
    int GetFileSize(int id) const;
    int GetFileOffset(int id) const;
    int GetEntryCount() const;

private:
    KivResLib();
    KivLZMAFile* m_pFile;
    KivResLibHeader m_LibHeader;
    int m_nFileOffset; // the entry the stream stands at
};
