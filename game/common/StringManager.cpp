/*
 * Loads localised text from the current language's file, read raw. RefreshPacks reads the file's
 * offset table, checks that the first 46 entries rise within the file, then walks the 45 packs in
 * file order. Packs flagged by UsePack are loaded, and all others are unloaded. GetString splits
 * an id into a pack and a string index. The static helpers work on 0-terminated UTF-16 strings.
 */
#include "common/StringManager.h"

#include "common/LZMAFile.h"
#include "common/StringPack.h"
#include "osp/Log.h"

const char* const g_languageFiles[StringManager::NUM_LANGUAGES] = {
    "/Res/UK.bar", "/Res/DE.bar", "/Res/FR.bar", "/Res/IT.bar", "/Res/SP.bar", "/Res/JP.bar"};

u16 StringManager::conversBuff[256];
char StringManager::conversBuffASCII[256];

StringManager::StringManager() = default;

StringManager::~StringManager()
{
    if (m_pPacks) {
        for (int p = 0; p < NUM_PACKS; p++)
            delete m_pPacks[p];
        delete[] m_pPacks;
    }
}

void StringManager::UsePack(int pack)
{
    // Flags 45 to 49 are accepted but no pack reads them.
    if (pack >= 0 && pack < NUM_PACK_FLAGS)
        m_pPackLoaded[pack] = 1;
}

bool StringManager::PackUsed(int pack) { return pack >= 0 && pack < NUM_PACK_FLAGS && m_pPackLoaded[pack]; }

void StringManager::FreeAllPack()
{
    for (u8& flag : m_pPackLoaded)
        flag = 0;
}

int StringManager::RefreshPacks(int flags)
{
    if (!m_pPacks) {
        // The slots start null; each StringPack is created on the first refresh that reaches it.
        m_pPacks = new StringPack*[NUM_PACKS]();
        if (!m_pPacks)
            return -1;
    }
    if (m_nLanguage < 0 || m_nLanguage >= NUM_LANGUAGES)
        return -2;
    LZMAFile* stream = LZMAFile::Open(g_languageFiles[m_nLanguage], 0, 0, false);
    if (!stream)
        return -2;

    // The table: s16 count, then s32 offsets counted from the table's end; the first 46
    // give the 45 packs' extents, which must rise and stay inside the file.
    const char* file = g_languageFiles[m_nLanguage];
    // readShort sign-extends, so a count read as negative also fails the check below.
    int count = stream->readShort();
    if (count < NUM_PACKS + 1) {
        AppLog("Warning: the language file \"%s\" is damaged: its table counts %d entries, fewer than %d", file, count,
               NUM_PACKS + 1);
        LZMAFile::Close(stream);
        return -3;
    }
    s32* offsets = new s32[count]();
    if (!offsets) {
        LZMAFile::Close(stream);
        return -4;
    }
    for (int i = 0; i < count; i++)
        offsets[i] = stream->readInt();
    // Offsets count from here: 2 bytes of count plus 4 per entry. Example: count 46 puts the
    // table's end at 186.
    long tableEnd = 2 + 4L * count;
    long room = static_cast<long>(stream->GetLength()) - tableEnd;
    bool valid = true;
    int i = 0;
    // Only the first NUM_PACKS + 1 entries are checked. When a check fails, i has already moved
    // one past the failing entry, hence i - 1 below.
    for (; i <= NUM_PACKS && valid; i++)
        valid = offsets[i] >= 0 && offsets[i] <= room && (i == 0 || offsets[i] >= offsets[i - 1]);
    if (!valid) {
        AppLog("Warning: the language file \"%s\" is damaged: offset %d of its table is %s", file, i - 1,
               offsets[i - 1] < 0 || offsets[i - 1] > room ? "outside the file" : "out of order");
        delete[] offsets;
        LZMAFile::Close(stream);
        return -3;
    }

    for (int p = 0; p < NUM_PACKS; p++) {
        if (!m_pPacks[p])
            m_pPacks[p] = new StringPack();
        StringPack* pack = m_pPacks[p];
        // Never negative, since the checked offsets rise.
        int size = offsets[p + 1] - offsets[p];
        long start = tableEnd + offsets[p];
        // Packs lie end to end, so a seek happens only when the previous pack's Load left the
        // stream elsewhere.
        if (stream->ftell() != start)
            stream->fseek(static_cast<unsigned>(start));
        if (!pack) {
            stream->skip(size);
            continue;
        }
        // Without REFRESH_RELOAD, a pack that already holds text skips its bytes inside Load and
        // keeps that text.
        if (m_pPackLoaded[p]) {
            if (flags & REFRESH_RELOAD)
                pack->Unload();
            pack->Load(stream, size, StringPack::MODE_LOAD);
            if (const char* damage = pack->Damage())
                AppLog("Warning: the language file \"%s\" is damaged: pack %d %s", file, p, damage);
        } else {
            // Unflagged packs release their text, but their bytes are still stepped over to reach
            // the next pack.
            pack->Unload();
            stream->skip(size);
        }
    }
    delete[] offsets;
    LZMAFile::Close(stream);
    return 0;
}

u16* StringManager::GetString(int id)
{
    if (id < 0 || id > MAX_STRING_ID || !m_pPacks)
        return nullptr;
    // Example: id 2051 is pack 2 (2051 >> 10), string 3 (2051 & 0x3FF).
    StringPack* pack = m_pPacks[id >> 10];
    return pack ? pack->GetString(id & 0x3FF) : nullptr;
}

int StringManager::unicode_strlen(const u16* s)
{
    int n = 0;
    if (s)
        while (s[n])
            n++;
    return n;
}

void StringManager::unicode_strcpy(u16* dest, const u16* src)
{
    if (!dest || !src)
        return;
    while ((*dest++ = *src++) != 0) {
    }
}

void StringManager::unicode_strcat(u16* dest, const u16* src)
{
    if (dest && src)
        unicode_strcpy(dest + unicode_strlen(dest), src);
}

void StringManager::unicode_strcat(u16* dest, const char* src)
{
    if (!dest || !src)
        return;
    dest += unicode_strlen(dest);
    // Characters are taken as unsigned bytes, so 0xE9 becomes U+00E9 rather than a sign-extended
    // unit.
    while ((*dest++ = static_cast<u8>(*src++)) != 0) {
    }
}

int StringManager::unicode_strcmp(const u16* a, const u16* b)
{
    // A null string compares as less.
    if (!a || !b)
        return -1;
    for (;; a++, b++) {
        if (*a != *b)
            return *a > *b ? 1 : -1;
        if (*a == 0)
            return 0;
    }
}

u16* StringManager::asciiToUnicode(const char* s)
{
    int n = 0;
    if (s)
        for (; n < 255 && s[n]; n++)
            conversBuff[n] = static_cast<u8>(s[n]);
    conversBuff[n] = 0;
    return conversBuff;
}

char* StringManager::unicodeToAscii(const u16* s)
{
    int n = 0;
    if (s)
        for (; n < 255 && s[n]; n++)
            conversBuffASCII[n] = static_cast<char>(s[n] & 0xFF);
    conversBuffASCII[n] = 0;
    return conversBuffASCII;
}
