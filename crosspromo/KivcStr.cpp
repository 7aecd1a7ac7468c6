/*
 * Holds one language's interface strings in two static buffers and hands them out by id.
 * AllocStringBuffers or InitMemory must run first. LoadTexts then copies the language's text entry
 * from the pack into _StrMgr_Packs, and ConvertOffsets turns its offsets entry into unit indexes
 * in _StrMgr_Offsets; Txt reads both. The buffers come zero-filled from NEW_KIV, so unread units
 * and the table's end are 0. Free releases both and zeroes the capacities, after which Txt returns
 * the shared empty text.
 */
#include "crosspromo/KivcStr.h"

#include <cstdio>
#include <cstring>

#include "crosspromo/KivResLib.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"
#include "osp/Base.h"
#include "osp/Io.h"

uint16_t* KivcStr::_StrMgr_Packs;
uint32_t* KivcStr::_StrMgr_Offsets;
int KivcStr::s_units;
int KivcStr::s_strings;

// {text entry, strings, text size in units, offsets entry size in bytes}.
const int KivcStr::LANG_INFO[LANG_COUNT][4] = {
    { 0, 51, 1596, 104 }, { 2, 51, 1096, 104 }, { 4, 51, 2074, 104 },
    { 6, 51, 1988, 104 }, { 8, 51, 1828, 104 }, { 10, 51, 2066, 104 },
};

const char* const KivcStr::LANG_ORDER[LANG_COUNT] = { "EN", "JP", "DE", "FR", "IT", "SP" };

namespace {
uint16_t s_empty[1]; // handed out for a missing string; stays 0
}

// The largest text is 2074 units (row 2), so the table gets 2074 + 1048576 = 1050650 units and
// 1075 offset slots.
void KivcStr::AllocStringBuffers()
{
    int largest = 0;
    for (const auto& row : LANG_INFO)
        if (row[LANG_TEXT_UNITS] > largest)
            largest = row[LANG_TEXT_UNITS];
    InitMemory(largest + EXTRA_UNITS, OFFSET_SLOTS);
}

void KivcStr::InitMemory(int units, int strings)
{
    // Freeing first lets a second call replace the buffers. After a failed allocation both stay
    // null with capacities 0, so LoadTexts refuses to run and Txt gives the empty text.
    Free();
    if (units <= 0 || strings <= 0)
        return;
    _StrMgr_Packs = NEW_KIV uint16_t[units];
    _StrMgr_Offsets = NEW_KIV uint32_t[strings];
    if (!_StrMgr_Packs || !_StrMgr_Offsets) {
        Free();
        return;
    }
    s_units = units;
    s_strings = strings;
}

void KivcStr::Free()
{
    delete[] _StrMgr_Packs;
    delete[] _StrMgr_Offsets;
    _StrMgr_Packs = nullptr;
    _StrMgr_Offsets = nullptr;
    s_units = s_strings = 0;
}

int KivcStr::LoadTexts(int language)
{
    if (language < 0 || language >= LANG_COUNT || !_StrMgr_Packs || !_StrMgr_Offsets)
        return 0;
    // Language L reads entries 2L and 2L + 1. For French (3) these are entries 6 and 7, with at
    // most 104 bytes of offsets.
    int textEntry = LANG_INFO[language][LANG_TEXT_ENTRY];
    int offsetsSize = LANG_INFO[language][LANG_OFFSETS_BYTES];
    char path[256];
    if (!GetFileName("strings.bar", path, sizeof(path)))
        return 0;
    KivResLib* pack = KivResLib::Open(path, -1, 0, false);
    if (!pack) {
        if (Osp::Io::GameFileExists(path))
            KivLogDamaged(path, "the catalogue's texts are not shown");
        return 0;
    }
    int ok = 0;
    char* text = nullptr;
    if (pack->ReadFile(text, textEntry)) {
        // One unit always stays 0 at the end of the table.
        int units = pack->GetFileSize(textEntry) / 2;
        if (units > s_units - 1)
            units = s_units - 1;
        const uint8_t* b = reinterpret_cast<const uint8_t*>(text);
        // Units are assembled from byte pairs, low byte first, and the division by 2 drops an odd
        // last byte.
        for (int i = 0; i < units; i++)
            _StrMgr_Packs[i] = (uint16_t)(b[2 * i] | b[2 * i + 1] << 8);
        delete[] text;
        char* offsets = nullptr;
        if (pack->ReadFile(offsets, textEntry + 1)) {
            // Only the language's offsets size counts, and no more offsets than the
            // entry holds.
            int entrySize = pack->GetFileSize(textEntry + 1);
            int count = entrySize >= 2 ? ((uint8_t)offsets[0] | (uint8_t)offsets[1] << 8) : 0;
            // The count's own 2 bytes take room, so a 104-byte entry holds at most 51 offsets. A
            // count of 60 is cut to 51 and written back into the entry, which keeps ConvertOffsets
            // inside the bytes read.
            int most = ((entrySize < offsetsSize ? entrySize : offsetsSize) - 2) / 2;
            if (count > most)
                count = most > 0 ? most : 0;
            if (entrySize >= 2) {
                offsets[0] = (char)(count & 0xFF);
                offsets[1] = (char)(count >> 8);
                ConvertOffsets(offsets);
            }
            delete[] offsets;
            ok = 1;
        }
    }
    KivResLib::Close(pack);
    if (!ok)
        KivLogDamaged(path, "the catalogue's texts are not shown");
    return ok;
}

void KivcStr::ConvertOffsets(const char* entry)
{
    if (!entry || !_StrMgr_Offsets)
        return;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(entry);
    int count = b[0] | b[1] << 8;
    if (count > s_strings)
        count = s_strings;
    for (int j = 0; j < count; j++) {
        // Offsets are stored in bytes and kept in units, hence the halving: 0x0010 becomes 8, and
        // when the previous offset is 32000 it becomes 32776.
        uint32_t value = (uint32_t)(b[2 + 2 * j] | b[3 + 2 * j] << 8) / 2;
        // Byte offsets are 16 bits wide: one that goes backwards has wrapped past 64 KiB.
        if (j >= 1 && value < _StrMgr_Offsets[j - 1])
            value += 0x8000;
        _StrMgr_Offsets[j] = value;
    }
}

uint16_t* KivcStr::GetNSStringT(int id) { return Txt(id); }

char* KivcStr::GetNSString(int id)
{
    const uint16_t* text = Txt(id);
    size_t n = 0;
    while (text[n])
        n++;
    // The zero-filled block supplies the terminator at out[n], and each unit keeps only its low
    // byte.
    char* out = NEW_KIV char[n + 1];
    if (out)
        for (size_t i = 0; i < n; i++)
            out[i] = (char)(text[i] & 0xFF);
    return out;
}

char* KivcStr::GetNSStringFromACHAR(const uint16_t* text)
{
    if (!text)
        return nullptr;
    const unsigned n = m_wcslen(text);
    char16_t* units = NEW_KIV char16_t[n + 1];
    // A unit takes at most 3 bytes (a pair 4 for its 2 units), plus the terminator.
    char* out = NEW_KIV char[3 * (size_t)n + 1];
    if (units && out) {
        // The copy includes the 0 unit at index n, so the platform string ends where text does.
        for (unsigned i = 0; i <= n; i++)
            units[i] = (char16_t)text[i];
        Osp::Base::String(units).ToUtf8(out, (int)(3 * n + 1));
    } else {
        delete[] out;
        out = nullptr;
    }
    delete[] units;
    return out;
}

bool KivcStr::GetFileName(const char* name, char* out, size_t size)
{
    if (!out || size == 0)
        return false;
    out[0] = '\0';
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !name)
        return false;
    int n = snprintf(out, size, "%s/%s", kiv->getPathRMS(), name);
    if (n < 0 || (size_t)n >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

const char* KivcStr::currentLanguageAsString(int language)
{
    return language >= 0 && language < LANG_COUNT ? LANG_ORDER[language] : nullptr;
}

// Offsets point into the table; the last unit of the table is always 0, so every
// string found here ends inside it.
uint16_t* Txt(int id)
{
    uint16_t* packs = KivcStr::_StrMgr_Packs;
    if (!packs || id < 0)
        return s_empty;
    // String 0 has no offset slot and starts the table, while id 5 reads slot 4. A slot that no
    // entry filled still holds 0 and so gives string 0.
    if (id == 0)
        return packs;
    if (id - 1 >= KivcStr::s_strings || KivcStr::_StrMgr_Offsets[id - 1] >= (uint32_t)KivcStr::s_units)
        return s_empty;
    return packs + KivcStr::_StrMgr_Offsets[id - 1];
}
