/*
 * Shared helpers for the cross-promotion code: clock readings, UTF-16 text loading, string copying
 * and replacement, an address check, easing curves, a point-in-triangle test and the file layer.
 * GetFileName resolves a plain name into the resource folder or a writable save folder, where a
 * /Res path is moved under /Home; openFile and fileExists try the save folder first, then the
 * resources. The readers at the end parse little-endian records from an open file: a signed 32-bit
 * length before a blob, a type byte before a texture. The loaders use the main object's shared
 * scratch buffer, so they need cKiv::s_kivInstance and copy their result out before returning.
 */
#include "crosspromo/KivUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"
#include "osp/Io.h"
#include "osp/Log.h"
#include "osp/System.h"

// Ticks are cut to their low 32 bits and read as int, so the value turns negative after 2^31 ms,
// about 24.8 days.
int getCurrTimeMs()
{
    long long ticks = 0;
    Osp::System::SystemTime::GetTicks(ticks);
    return (int)(uint32_t)(uint64_t)ticks;
}

int getCurrTimeSc() { return getCurrTimeMs() / 1000; }

// Passing through float loses millisecond steps once the count exceeds 2^24 ms, about 4.7 hours.
double CFAbsoluteTimeGetCurrent() { return (double)((float)getCurrTimeMs() / 1000.0f); }

// Counts 16-bit units up to the first zero; a null buffer counts 0.
unsigned m_wcslen(const uint16_t* buff)
{
    unsigned n = 0;
    if (buff)
        while (buff[n])
            n++;
    return n;
}

// Decodes little-endian pairs, byte 2i low and 2i+1 high; an odd trailing byte is dropped, so
// length 5 gives 2 units.
uint16_t* bufferToACHAR(const char* buff, unsigned length)
{
    if (!buff)
        return nullptr;
    unsigned units = length / 2;
    uint16_t* text = NEW_KIV uint16_t[units + 1];
    if (!text)
        return nullptr;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(buff);
    for (unsigned i = 0; i < units; i++)
        text[i] = (uint16_t)(b[2 * i] | b[2 * i + 1] << 8);
    return text;
}

// A file shorter than 2 bytes or without the FF FE byte-order mark gives null; the mark is skipped
// before decoding.
uint16_t* loadUnicodeFile(const char* fileName)
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !fileName)
        return nullptr;
    Osp::Io::File file;
    if (Osp::Base::IsFailed(file.Construct(fileName, "rb", false)))
        return nullptr;
    // Cleared first so that bytes past what was read are zero.
    memset(kiv->s_buff, 0, sizeof(kiv->s_buff));
    int got = file.Read(kiv->s_buff, (int)sizeof(kiv->s_buff));
    if (got < 2 || (uint8_t)kiv->s_buff[0] != 0xFF || (uint8_t)kiv->s_buff[1] != 0xFE)
        return nullptr;
    return bufferToACHAR(kiv->s_buff + 2, (unsigned)got - 2);
}

namespace {
uint16_t* LoadDemoText(const char* format, const char* democode, const char* language)
{
    if (!democode || !language)
        return nullptr;
    char name[KIV_PATH_SIZE];
    char path[KIV_PATH_SIZE];
    // A name cut short by snprintf is refused rather than used truncated.
    if (snprintf(name, sizeof(name), format, democode, language) >= (int)sizeof(name) ||
        !GetFileName(name, true, path, sizeof(path)))
        return nullptr;
    return loadUnicodeFile(path);
}
} // namespace

uint16_t* loadDemoTitle(const char* democode, const char* language)
{
    return LoadDemoText("%s_gametitle_%s.txt", democode, language);
}

uint16_t* loadDemoDescription(const char* democode, const char* language)
{
    return LoadDemoText("%s_gamedescription_%s.txt", democode, language);
}

char* initWithCString(const char* str)
{
    // A null or empty string gives null rather than an empty copy.
    if (!str || !*str)
        return nullptr;
    size_t n = strlen(str);
    char* copy = NEW_KIV char[n + 1];
    if (copy)
        memcpy(copy, str, n);
    return copy;
}

char* imageWithData(const char* str, int size)
{
    if (!str || size < 0)
        return nullptr;
    // A zero size still allocates one byte, so a non-null result means success.
    char* copy = NEW_KIV char[size > 0 ? size : 1];
    if (copy)
        memcpy(copy, str, (size_t)size);
    return copy;
}

// Replaces only the first match of token; an empty token leaves the text as it is. With _release
// the input is freed on every path past the null check, even when allocation fails.
char* stringByReplacingOccurrencesOfString(char* str, const char* token, const char* replace, bool _release)
{
    if (!str || !token || !replace)
        return nullptr;
    size_t len = strlen(str), tokenLen = strlen(token), replaceLen = strlen(replace);
    size_t matched = 0;
    long found = -1;
    for (size_t i = 0; i < len && tokenLen > 0; i++) {
        if (str[i] == token[matched]) {
            if (++matched == tokenLen) {
                found = (long)(i + 1 - tokenLen);
                break;
            }
        } else {
            matched = 0;
        }
    }
    // E.g. length 10 with a 3-character token and a 5-character replacement gives 12.
    size_t outLen = found < 0 ? len : len - tokenLen + replaceLen;
    char* out = NEW_KIV char[outLen + 1];
    if (out) {
        if (found < 0) {
            memcpy(out, str, len);
        } else {
            memcpy(out, str, (size_t)found);
            memcpy(out + found, replace, replaceLen);
            memcpy(out + found + replaceLen, str + found + tokenLen, len - (size_t)found - tokenLen);
        }
    }
    if (_release)
        delete[] str;
    return out;
}

namespace {
// RFC 822 specials and the characters an address may hold outside a quoted string.
bool IsAtomChar(unsigned char c) { return c > 0x20 && c < 0x7F && !strchr("()<>@,;:\\\"[]", c); }
} // namespace

bool spc_email_isvalid(const char* address)
{
    if (!address)
        return false;
    const char* c = address;
    for (; *c; c++) {
        if (*c == '"' && (c == address || c[-1] == '.' || c[-1] == '"')) {
            while (*++c) {
                if (*c == '"')
                    break;
                if (*c == '\\' && *++c == ' ')
                    continue;
                if ((unsigned char)*c <= 0x20 || (unsigned char)*c >= 0x7F)
                    return false;
            }
            if (!*c++)
                return false;
            if (*c == '@')
                break;
            if (*c != '.')
                return false;
            continue;
        }
        if (*c == '@')
            break;
        if (!IsAtomChar((unsigned char)*c) && *c != '.')
            return false;
    }
    // '@' must be present, not first, and not right after a dot.
    if (*c != '@' || c == address || c[-1] == '.')
        return false;
    const char* domain = c + 1;
    if (*domain == '\0' || *domain == '.')
        return false;
    int dots = 0;
    for (c = domain; *c; c++) {
        if (*c == '.') {
            if (c[-1] == '.' || c[-1] == '@')
                return false;
            dots++;
        } else if (!IsAtomChar((unsigned char)*c)) {
            return false;
        }
    }
    return dots > 0;
}

// t is clamped to [0, endT]; e.g. lineal(0.25, 1, 0, 100) = 25. endT must be nonzero.
float lineal(float t, float endT, float startY, float endY)
{
    if (t < 0)
        t = 0;
    if (t > endT)
        t = endT;
    return startY + (endY - startY) * t / endT;
}

// Ease-out curve: steepest at t=0 and flat at endT; e.g. parabolic(0.5, 1, 0, 100) = 75.
float parabolic(float t, float endT, float startY, float endY)
{
    if (t < 0)
        t = 0;
    if (t >= endT)
        return endY;
    return startY + (endY - startY) * t * (t - 2 * endT) / (-endT * endT);
}

// A third of the gap, clamped to ±100; e.g. now 30 and target 0 give 10, a gap of 600 gives 100.
float blendDif(float now, float target)
{
    float d = (now - target) / 3;
    if (d < -100)
        return -100;
    if (d > 100)
        return 100;
    return d;
}

float Triangle_Area(float x1, float y1, float x2, float y2, float x3, float y3)
{
    // Half the absolute cross product of the two edges leaving the third vertex.
    return std::fabs((x1 - x3) * (y2 - y3) - (y1 - y3) * (x2 - x3)) / 2;
}

bool pointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3)
{
    float total = Triangle_Area(x1, y1, x2, y2, x3, y3);
    float t1 = Triangle_Area(x, y, x2, y2, x3, y3);
    float t2 = Triangle_Area(x, y, x1, y1, x2, y2);
    float t3 = Triangle_Area(x, y, x1, y1, x3, y3);
    // The three sub-areas add up to the whole only for points inside or on an edge; after scaling
    // by 10, a sum within 0.1 of the total counts as inside, which absorbs float error.
    return 10 * (t1 + t2 + t3) - 10 * total < 1;
}

// Smallest power of two not below k, capped at 2^31; 0 and 1 give 1, 300 gives 512.
unsigned nexthigher(unsigned k)
{
    unsigned p = 1;
    while (p < k && p < 0x80000000u)
        p <<= 1;
    return p;
}

// /Res and paths under /Res/ map to /Home, e.g. /Res/kiv to /Home/kiv and /Res to /Home/; other
// folders are copied as they are. out is emptied when the result does not fit.
bool KivWritableFolder(const char* folder, char* out, size_t size)
{
    if (!folder || !out || size == 0)
        return false;
    const char* rest = nullptr;
    if (strncmp(folder, "/Res/", 5) == 0)
        rest = folder + 5;
    else if (strcmp(folder, "/Res") == 0)
        rest = "";
    int n = rest ? snprintf(out, size, "/Home/%s", rest) : snprintf(out, size, "%s", folder);
    if (n < 0 || (size_t)n >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool GetFileName(const char* filename, bool bWrite, char* p, size_t size)
{
    if (!p || size == 0)
        return false;
    // Emptied first so that every later failure leaves an empty string.
    p[0] = '\0';
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !Osp::Io::IsPlainFileName(filename, KIV_PATH_SIZE))
        return false;
    char folder[KIV_PATH_SIZE];
    if (bWrite) {
        if (!KivWritableFolder(kiv->getPathRMS(), folder, sizeof(folder)))
            return false;
    } else if (snprintf(folder, sizeof(folder), "%s", kiv->getPathRes()) >= (int)sizeof(folder)) {
        return false;
    }
    int n = snprintf(p, size, "%s/%s", folder, filename);
    if (n < 0 || (size_t)n >= size) {
        p[0] = '\0';
        return false;
    }
    return true;
}

bool getSaveFileName(const char* name, char* p, size_t size) { return GetFileName(name, true, p, size); }

namespace {

// The name opened for reading, from the save folder or else the resource
// folder. A file found in neither is logged, with its game path and real path,
// by the platform's file layer when it fails to open it in the resource folder;
// a quiet probe, whose answer a missing file is, opens only what is there.
Osp::Io::File* OpenForReading(const char* name, bool quiet)
{
    char path[KIV_PATH_SIZE];
    // Pass 0 is the save folder and pass 1 the resources, so a downloaded copy shadows the bundled
    // one.
    for (int pass = 0; pass < 2; pass++) {
        if (!GetFileName(name, pass == 0, path, sizeof(path)) || (quiet && !Osp::Io::GameFileExists(path)))
            continue;
        Osp::Io::File* f = NEW_KIV Osp::Io::File();
        if (f && !Osp::Base::IsFailed(f->Construct(path, "rb", false)))
            return f;
        delete f;
    }
    return nullptr;
}

} // namespace

Osp::Io::File* openFile(const char* name) { return OpenForReading(name, false); }

// Logs the save-folder path when the file is there, otherwise the path of the last lookup,
// normally the resource one; a name that is not plain is logged as passed.
void KivLogDamaged(const char* nameOrPath, const char* consequence)
{
    char path[KIV_PATH_SIZE];
    snprintf(path, sizeof(path), "%s", nameOrPath ? nameOrPath : "");
    for (int pass = 0; pass < 2 && Osp::Io::IsPlainFileName(nameOrPath, KIV_PATH_SIZE); pass++)
        if (GetFileName(nameOrPath, pass == 0, path, sizeof(path)) && Osp::Io::GameFileExists(path))
            break;
    AppLog("Warning: the cross-promotion file \"%s\" is damaged, cut short or unreadable; %s", path, consequence);
}

namespace {

// A value passes only when every byte is a letter, digit or one of - . _ ~; a null or empty value
// passes. The log echoes only a leading part, other bytes as \xNN.
bool CheckLinkField(const char* nameOrPath, const char* field, const char* value, const char* consequence)
{
    bool safe = true;
    char printable[4 * 16 + 1] = "";
    size_t at = 0;
    for (const char* c = value; c && *c; c++) {
        const unsigned char b = (unsigned char)*c;
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                           strchr("-._~", b) != nullptr;
        safe = safe && plain;
        if (at + 5 <= sizeof(printable))
            at += (size_t)snprintf(printable + at, sizeof(printable) - at, plain ? "%c" : "\\x%02X", b);
    }
    if (safe)
        return true;
    char text[256];
    snprintf(text, sizeof(text), "its %s \"%s\" cannot go into a web address; %s", field, printable, consequence);
    KivLogDamaged(nameOrPath, text);
    return false;
}

} // namespace

bool KivGameFieldsFitALink(const char* nameOrPath, const char* game, const char* version, const char* language,
                           const char* consequence)
{
    // Stops at the first bad field, so at most one log line is written.
    return CheckLinkField(nameOrPath, "game code", game, consequence) &&
           CheckLinkField(nameOrPath, "version", version, consequence) &&
           CheckLinkField(nameOrPath, "language code", language, consequence);
}

bool fileExists(const char* name)
{
    // Opens quietly and closes again; true only when a readable file was found in either folder.
    Osp::Io::File* f = OpenForReading(name, true);
    delete f;
    return f != nullptr;
}

bool KivReadU8(Osp::Io::File* f, uint8_t& v) { return f && f->Read(&v, 1) == 1; }

bool KivReadS32(Osp::Io::File* f, int32_t& v)
{
    uint8_t b[4];
    if (!f || f->Read(b, 4) != 4)
        return false;
    // Little-endian: bytes 01 00 00 00 give 1.
    v = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
    return true;
}

bool bufferFromFile(Osp::Io::File* f, char* buff, int capacity, int* len)
{
    int32_t n = 0;
    // The length prefix must lie in [0, capacity]; *len holds the declared size even when the body
    // read falls short.
    if (!buff || !len || !KivReadS32(f, n) || n < 0 || n > capacity)
        return false;
    *len = n;
    return f->Read(buff, n) == n;
}

bool skipTexture(Osp::Io::File* f)
{
    uint8_t type = 0;
    int32_t length = 0;
    if (!KivReadU8(f, type))
        return false;
    // Any type but 0 is followed by 4 bytes only; type 0 carries a 32-bit length and that many
    // bytes, which are skipped.
    if (type != 0)
        return !Osp::Base::IsFailed(f->Seek(Osp::Io::FILESEEKPOSITION_CURRENT, 4));
    return KivReadS32(f, length) && length >= 0 && !Osp::Base::IsFailed(f->Seek(Osp::Io::FILESEEKPOSITION_CURRENT, length));
}

// Discards every message; the arguments are still evaluated.
void trace(int type, const char* format, ...) {}
