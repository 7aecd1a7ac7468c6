// Small helpers shared by the whole library: clocks, UTF-16 texts, easing curves,
// geometry, file-name resolution and file opening. Images are in KivImage.h, the
// text scanner in NSScanner.h.
//
// Library texts are UTF-16 little-endian arrays of 16-bit units ending with a 0
// unit (uint16_t here: the host's wchar_t is 32 bits wide).
#pragma once
#include <cstddef>
#include <cstdint>

namespace Osp {
namespace Io {
class File;
}
} // namespace Osp

struct CGPoint {
    int x, y;
};

// Room for any path the library builds.
enum { KIV_PATH_SIZE = 256 };

// Clocks: the platform tick count (the virtual clock in headless runs).
int getCurrTimeMs();
int getCurrTimeSc();
double CFAbsoluteTimeGetCurrent();

// Texts.
unsigned m_wcslen(const uint16_t* buff);
// A new array of length / 2 + 1 units holding the little-endian units of buff (an
// odd last byte is dropped); null for null.
uint16_t* bufferToACHAR(const char* buff, unsigned length);
// The text of a UTF-16 file that starts with the FF FE mark; null when the file
// does not open, has no mark or there is no controller.
uint16_t* loadUnicodeFile(const char* fileName);
uint16_t* loadDemoTitle(const char* democode, const char* language);
uint16_t* loadDemoDescription(const char* democode, const char* language);
// A new terminated copy; null for an empty or null text.
char* initWithCString(const char* str);
// RFC 822 address check.
bool spc_email_isvalid(const char* address);
char* imageWithData(const char* str, int size);
// A new text with the first occurrence of token replaced (one forward pass: a
// mismatch restarts the match without trying that character again). With _release
// str is freed.
char* stringByReplacingOccurrencesOfString(char* str, const char* token, const char* replace, bool _release);

// Easing.
float lineal(float t, float endT, float startY, float endY);
float parabolic(float t, float endT, float startY, float endY);
float blendDif(float now, float target);

// Geometry.
float Triangle_Area(float x1, float y1, float x2, float y2, float x3, float y3);
bool pointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3);
// The smallest power of two not below k; 1 for 0.
unsigned nexthigher(unsigned k);

// Files. Names are plain file names (no folder, no ".."); paths are "folder/name".
// The folder the library writes to: a folder under "/Res/" (read-only) maps to the
// same folder under "/Home/"; any other folder stays as it is. False when it does
// not fit.
bool KivWritableFolder(const char* folder, char* out, size_t size);
// The name in the save folder (the writable form of the controller's save path)
// with bWrite, else in the resource folder. False (p empty) without a controller,
// for a name that is not plain, or when the path does not fit in size.
bool GetFileName(const char* filename, bool bWrite, char* p, size_t size);
bool getSaveFileName(const char* name, char* p, size_t size);
// Opens a name for reading: the save folder first, then the resource folder. The
// caller deletes the file. Null when neither holds it; the file is then logged as
// missing, as the platform logs every data file it cannot open.
Osp::Io::File* openFile(const char* name);
// Whether openFile would open the name; a missing file is not logged.
bool fileExists(const char* name);
// Names in the log a file of the library that is there but does not read, and what
// goes missing with it. A plain name is named where openFile finds it.
void KivLogDamaged(const char* nameOrPath, const char* consequence);
// True when every byte of the game code, version and language code of "kivdata"
// is one a web address carries as it is (a letter, a digit, '-', '.', '_' or '~'):
// such values can also name files. Otherwise the file is logged as damaged
// (KivLogDamaged), with the first bad field and its value written printably (other
// bytes as \xHH), and false is returned.
bool KivGameFieldsFitALink(const char* nameOrPath, const char* game, const char* version, const char* language,
                           const char* consequence);
// Reads an s32 length, then that many bytes into buff (at most capacity): false for a
// cut file or a length outside 0..capacity.
bool bufferFromFile(Osp::Io::File* f, char* buff, int capacity, int* len);
// Skips one image record (u8 type; type 0: s32 length and the stream; otherwise an
// s32 offset). False for a cut record.
bool skipTexture(Osp::Io::File* f);
// Diagnostics are off: does nothing.
void trace(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Little-endian reads from a platform file; false for a short read.
bool KivReadU8(Osp::Io::File* f, uint8_t& v);
bool KivReadS32(Osp::Io::File* f, int32_t& v);
