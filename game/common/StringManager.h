// Localised text: one string file per language, 45 packs loaded as the game needs them.
// A string id is pack << 10 | index (0 to 46079); -1 is no string.
#pragma once
#include "common/Types.h"

class StringPack;

class StringManager {
public:
    enum {
        NUM_PACKS = 45,
        NUM_PACK_FLAGS = 50,
        MAX_STRING_ID = NUM_PACKS * 1024 - 1,
        NUM_LANGUAGES = 6,
        REFRESH_RELOAD = 1 // reload wanted packs that are already loaded
    };

    StringManager();
    virtual ~StringManager();

    void SetLanguage(int lang) { m_nLanguage = lang; }
    int GetLanguage() { return m_nLanguage; }

    void UsePack(int pack);
    bool PackUsed(int pack);
    void FreeAllPack();

    // 0; -1 pack array not allocated; -2 file not opened (or no language set);
    // -3 offset table too short or pointing outside the file; -4 table not allocated.
    int RefreshPacks(int flags);

    // UTF-16 text of the id in the current language, or null.
    u16* GetString(int id);
    const char* GetDebugString(int id) { return "!!ERR!!"; }

    static int unicode_strlen(const u16* s);
    static void unicode_strcpy(u16* dest, const u16* src);
    static void unicode_strcat(u16* dest, const u16* src);
    static void unicode_strcat(u16* dest, const char* src);
    static int unicode_strcmp(const u16* a, const u16* b);
    static u16 asciiToUnicode(char c) { return static_cast<u8>(c); }
    // Both conversions write a shared static buffer of 256 units: use the result before
    // the next call. At most 255 characters are converted.
    static u16* asciiToUnicode(const char* s);
    static char* unicodeToAscii(const u16* s);

    int m_nLanguage = -1;
    u8 m_pPackLoaded[NUM_PACK_FLAGS] = {};
    StringPack** m_pPacks = nullptr;

private:
    static u16 conversBuff[256];
    static char conversBuffASCII[256];
};

// The language files, by language index.
extern const char* const g_languageFiles[StringManager::NUM_LANGUAGES];

// Text of a string id through the game object's manager; null without one.
u16* GetString(int id);
