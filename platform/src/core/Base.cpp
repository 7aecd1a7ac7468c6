// Base types: result texts, UTF-16 strings, byte buffers and object lists.
#include "osp/Base.h"

#include <cstring>
#include <new>

namespace Osp {
namespace Base {

// Gives the code's own name as text; any code not listed gives "E_UNKNOWN".
const char* GetErrorMessage(result r)
{
    switch (r) {
    case E_SUCCESS: return "E_SUCCESS";
    case E_FAILURE: return "E_FAILURE";
    case E_OUT_OF_MEMORY: return "E_OUT_OF_MEMORY";
    case E_INVALID_ARG: return "E_INVALID_ARG";
    case E_INVALID_STATE: return "E_INVALID_STATE";
    case E_OBJ_NOT_FOUND: return "E_OBJ_NOT_FOUND";
    case E_FILE_NOT_FOUND: return "E_FILE_NOT_FOUND";
    case E_INIT_FAILED: return "E_INIT_FAILED";
    case E_SYSTEM: return "E_SYSTEM";
    case E_UNSUPPORTED_FORMAT: return "E_UNSUPPORTED_FORMAT";
    case E_OUT_OF_RANGE: return "E_OUT_OF_RANGE";
    default: return "E_UNKNOWN";
    }
}

// ---------------------------------------------------------------------------
// String

namespace {
// One shared buffer for every empty String; it is never freed, so each place that frees m_pText
// compares against it first.
char16_t s_empty[1] = { 0 };

// Decodes UTF-8 into UTF-16 (out may be null to count). Malformed bytes become U+FFFD.
int DecodeUtf8(const char* in, char16_t* out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
    int n = 0;
    auto put = [&](char16_t c) {
        if (out)
            out[n] = c;
        ++n;
    };
    // A truncated sequence meets the terminating NUL, which fails the continuation test, so
    // reading never passes the end.
    while (*p) {
        unsigned c = *p;
        int extra;
        unsigned cp;
        if (c < 0x80) {
            put((char16_t)c);
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            put(0xFFFD);
            ++p;
            continue;
        }
        int i = 1;
        for (; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // A bad continuation byte gives one U+FFFD for the lead and the good bytes before it, and
        // decoding resumes at the bad byte.
        if (i <= extra) {
            put(0xFFFD);
            p += i;
            continue;
        }
        p += extra + 1;
        // kMin rejects overlong forms: C0 80 yields 0, below 0x80, so it becomes U+FFFD, as do
        // values above U+10FFFF and surrogate values.
        static const unsigned kMin[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            put(0xFFFD);
        } else if (cp >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = D83D and 0xDC00 +
            // 0x200 = DE00.
            cp -= 0x10000;
            put((char16_t)(0xD800 + (cp >> 10)));
            put((char16_t)(0xDC00 + (cp & 0x3FF)));
        } else {
            put((char16_t)cp);
        }
    }
    return n;
}

int Length16(const char16_t* text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}
} // namespace

String::String() : m_pText(s_empty), m_length(0) {}

String::String(const char* utf8) : m_pText(s_empty), m_length(0)
{
    // Null and empty input, and a failed allocation, all leave the shared empty text.
    if (!utf8 || !*utf8)
        return;
    int n = DecodeUtf8(utf8, nullptr);
    char16_t* buffer = new (std::nothrow) char16_t[n + 1];
    if (!buffer)
        return;
    DecodeUtf8(utf8, buffer);
    buffer[n] = 0;
    m_pText = buffer;
    m_length = n;
}

String::String(const char16_t* text) : m_pText(s_empty), m_length(0)
{
    if (text)
        Assign(text, Length16(text));
}

String::String(const String& other) : m_pText(s_empty), m_length(0)
{
    Assign(other.m_pText, other.m_length);
}

String& String::operator=(const String& other)
{
    if (this != &other)
        Assign(other.m_pText, other.m_length);
    return *this;
}

String::~String()
{
    if (m_pText != s_empty)
        delete[] m_pText;
}

// The new buffer is built before the old one is freed, so on failure the string is unchanged; a
// length of zero or less gives the shared empty text.
result String::Assign(const char16_t* text, int length)
{
    char16_t* buffer = s_empty;
    if (length > 0) {
        buffer = new (std::nothrow) char16_t[length + 1];
        if (!buffer)
            return E_OUT_OF_MEMORY;
        memcpy(buffer, text, sizeof(char16_t) * length);
        buffer[length] = 0;
    }
    if (m_pText != s_empty)
        delete[] m_pText;
    m_pText = buffer;
    m_length = length > 0 ? length : 0;
    return E_SUCCESS;
}

result String::Append(const String& other)
{
    // Appending an empty string changes nothing and allocates nothing.
    if (other.m_length == 0)
        return E_SUCCESS;
    int length = m_length + other.m_length;
    char16_t* buffer = new (std::nothrow) char16_t[length + 1];
    if (!buffer)
        return E_OUT_OF_MEMORY;
    memcpy(buffer, m_pText, sizeof(char16_t) * m_length);
    memcpy(buffer + m_length, other.m_pText, sizeof(char16_t) * other.m_length);
    buffer[length] = 0;
    if (m_pText != s_empty)
        delete[] m_pText;
    m_pText = buffer;
    m_length = length;
    return E_SUCCESS;
}

bool String::Equals(const String& other) const
{
    // Compares code units only: the same text in another normal form is not equal.
    return m_length == other.m_length && memcmp(m_pText, other.m_pText, sizeof(char16_t) * m_length) == 0;
}

// size counts the terminating NUL, and only whole characters are written. Example: "aé" needs 1 +
// 2 bytes plus NUL, so size 4 gives 3, while size 3 stops before the é and gives "a" and 1.
int String::ToUtf8(char* out, int size) const
{
    if (!out || size <= 0)
        return 0;
    int n = 0;
    for (int i = 0; i < m_length; ++i) {
        unsigned cp = m_pText[i];
        // A high surrogate followed by a low one is joined into a single code point and both units
        // are consumed.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_length && m_pText[i + 1] >= 0xDC00 && m_pText[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (m_pText[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate
        }
        char bytes[4];
        int len;
        if (cp < 0x80) {
            bytes[0] = (char)cp;
            len = 1;
        } else if (cp < 0x800) {
            bytes[0] = (char)(0xC0 | (cp >> 6));
            bytes[1] = (char)(0x80 | (cp & 0x3F));
            len = 2;
        } else if (cp < 0x10000) {
            bytes[0] = (char)(0xE0 | (cp >> 12));
            bytes[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = (char)(0x80 | (cp & 0x3F));
            len = 3;
        } else {
            bytes[0] = (char)(0xF0 | (cp >> 18));
            bytes[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = (char)(0x80 | (cp & 0x3F));
            len = 4;
        }
        if (n + len >= size)
            break; // whole characters only
        memcpy(out + n, bytes, len);
        n += len;
    }
    out[n] = '\0';
    return n;
}

// ---------------------------------------------------------------------------
// ByteBuffer

DateTime::DateTime() : m_year(1), m_month(1), m_day(1), m_hour(0), m_minute(0), m_second(0) {}

result DateTime::SetValue(int year, int month, int day, int hour, int minute, int second)
{
    // February allows 29 here; the leap-year test below rejects it otherwise, so 1900-02-29 fails
    // and 2000-02-29 passes.
    static const int kDays[12] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return E_OUT_OF_RANGE;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return E_OUT_OF_RANGE;
    m_year = year;
    m_month = month;
    m_day = day;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    return E_SUCCESS;
}

// Position stays at most limit, and limit at most capacity.
ByteBuffer::ByteBuffer() : m_pData(nullptr), m_capacity(0), m_limit(0), m_position(0) {}

ByteBuffer::~ByteBuffer()
{
    delete[] m_pData;
}

// Allowed once; capacity 0 still allocates one byte, so a non-null m_pData marks the buffer as
// constructed.
result ByteBuffer::Construct(int capacity)
{
    if (m_pData)
        return E_INVALID_STATE;
    if (capacity < 0)
        return E_INVALID_ARG;
    m_pData = new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1];
    if (!m_pData)
        return E_OUT_OF_MEMORY;
    memset(m_pData, 0, capacity > 0 ? capacity : 1);
    m_capacity = capacity;
    m_limit = capacity;
    m_position = 0;
    return E_SUCCESS;
}

// Copies length bytes from data + index at the position and advances it; the caller must supply
// that many bytes there.
result ByteBuffer::SetArray(const uint8_t* data, int index, int length)
{
    if (!m_pData)
        return E_INVALID_STATE;
    if (!data || index < 0 || length < 0)
        return E_INVALID_ARG;
    if (length > m_limit - m_position)
        return E_OUT_OF_RANGE;
    memcpy(m_pData + m_position, data + index, length);
    m_position += length;
    return E_SUCCESS;
}

result ByteBuffer::SetPosition(int position)
{
    if (position < 0 || position > m_limit)
        return E_OUT_OF_RANGE;
    m_position = position;
    return E_SUCCESS;
}

result ByteBuffer::SetLimit(int limit)
{
    if (limit < 0 || limit > m_capacity)
        return E_OUT_OF_RANGE;
    m_limit = limit;
    // Position is pulled back so it never lies beyond the new limit.
    if (m_position > limit)
        m_position = limit;
    return E_SUCCESS;
}

void ByteBuffer::Clear()
{
    m_position = 0;
    m_limit = m_capacity;
}

void ByteBuffer::Flip()
{
    // Example: 10 bytes written into a 64-byte buffer leave limit 10 and position 0, ready for
    // reading.
    m_limit = m_position;
    m_position = 0;
}

// ---------------------------------------------------------------------------
// ArrayList

namespace Collection {

ArrayList::ArrayList() : m_pItems(nullptr), m_capacity(0), m_count(0) {}

ArrayList::~ArrayList()
{
    delete[] m_pItems;
}

// Capacity 0 allocates nothing; the first Add makes room then.
result ArrayList::Construct(int capacity)
{
    if (capacity < 0)
        return E_INVALID_ARG;
    if (m_pItems)
        return E_INVALID_STATE;
    if (capacity == 0)
        return E_SUCCESS;
    m_pItems = new (std::nothrow) Object*[capacity];
    if (!m_pItems)
        return E_OUT_OF_MEMORY;
    m_capacity = capacity;
    return E_SUCCESS;
}

result ArrayList::Add(const Object& obj)
{
    // Growth goes 0 to 10, then doubles: 10 to 20 to 40.
    if (m_count == m_capacity) {
        int capacity = m_capacity ? m_capacity * 2 : 10;
        Object** items = new (std::nothrow) Object*[capacity];
        if (!items)
            return E_OUT_OF_MEMORY;
        if (m_count)
            memcpy(items, m_pItems, sizeof(Object*) * m_count);
        delete[] m_pItems;
        m_pItems = items;
        m_capacity = capacity;
    }
    // Stores the object's address, not a copy; the caller keeps ownership unless RemoveAll(true)
    // is used.
    m_pItems[m_count++] = const_cast<Object*>(&obj);
    return E_SUCCESS;
}

Object* ArrayList::GetAt(int index)
{
    // An index outside 0 to count - 1 gives null.
    return index >= 0 && index < m_count ? m_pItems[index] : nullptr;
}

void ArrayList::RemoveAll(bool deallocate)
{
    // With deallocate each stored object is deleted; the capacity is kept either way.
    if (deallocate) {
        for (int i = 0; i < m_count; ++i)
            delete m_pItems[i];
    }
    m_count = 0;
}

} // namespace Collection
} // namespace Base
} // namespace Osp
