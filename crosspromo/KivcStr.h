// The library's interface texts in six languages, read from the pack "strings.bar":
// entry 2L holds language L's strings back to back (UTF-16, each ended by a 0 unit),
// entry 2L + 1 their offsets (u16 count, then count u16 byte offsets: where strings
// 1, 2, ... start).
#pragma once
#include <cstddef>
#include <cstdint>

class KivcStr {
public:
    enum { LANG_COUNT = 6, OFFSET_SLOTS = 1075, EXTRA_UNITS = 1048576 };
    enum { LANG_TEXT_ENTRY, LANG_STRINGS, LANG_TEXT_UNITS, LANG_OFFSETS_BYTES };

    static void AllocStringBuffers();
    static void InitMemory(int units, int strings);
    // 1 when the language's texts were read; 0 when the pack does not open, the
    // language is unknown, the buffers are missing or an entry cannot be read (the
    // table then holds empty strings).
    static int LoadTexts(int language);
    static void ConvertOffsets(const char* entry);
    static uint16_t* GetNSStringT(int id);
    static char* GetNSString(int id);
    // A new block (the caller frees it) with the whole of text converted to the
    // platform's multibyte form (UTF-8, pairs joined, a lone surrogate as U+FFFD),
    // always terminated; null for null or when the block cannot be had.
    static char* GetNSStringFromACHAR(const uint16_t* text);
    // "<save path>/<name>" of the controller into out; false when it does not fit or
    // there is no controller.
    static bool GetFileName(const char* name, char* out, size_t size);
    static const char* currentLanguageAsString(int language);
    static void Free();

    static uint16_t* _StrMgr_Packs;
    static uint32_t* _StrMgr_Offsets;
    static const int LANG_INFO[LANG_COUNT][4];
    static const char* const LANG_ORDER[LANG_COUNT];

    static int s_units;   // capacity of _StrMgr_Packs
    static int s_strings; // capacity of _StrMgr_Offsets
};

// String id of the current language; an id outside the table gives an empty text.
uint16_t* Txt(int id);
