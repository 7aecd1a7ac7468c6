// One pack of localised strings: u16 byte offsets into UTF-16 text.
#pragma once
#include "common/Types.h"

class LZMAFile;

class StringPack {
public:
    enum { MODE_LOAD = 1, MODE_SKIP = 2 };

    virtual ~StringPack() { Unload(); }

    // Reads (or skips) a pack entry of size bytes from the stream's position and leaves
    // the stream at the entry's end. 0; -1 offsets or -2 text not allocated; -3 the
    // entry is malformed (its strings then read as null).
    int Load(LZMAFile* stream, int size, int mode);
    // What the last load found wrong in the entry's own layout (a count that does
    // not fit its size, offsets out of order or past the text's end, a string that
    // ends before the next one starts, an entry cut short), or null. The strings
    // still read as the entry gives them.
    const char* Damage() const { return m_szDamage[0] ? m_szDamage : nullptr; }
    void Unload();
    bool HasText() const { return m_pData != nullptr; }
    // The index's text, or null for an index outside the pack or its text.
    u16* GetString(int index);

    int m_nStrings = 0;
    u16* m_pOffsets = nullptr;
    u16* m_pData = nullptr;

private:
    void NoteDamage(const char* format, int a = 0, int b = 0);
    // Names the first string whose offset or end breaks the layout.
    void CheckLayout();

    int m_nTextUnits = 0; // code units of text, the added terminator not counted
    char m_szDamage[80] = {};
};
