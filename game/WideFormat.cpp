/*
 * Formats into a UTF-16 buffer through one template shared by the 8-bit and 16-bit format forms.
 * WideOut counts what it stores and clips at the size minus one, which leaves room for the
 * terminator that Finish writes. Numbers go through __itoa, which builds the digits last first and
 * then reverses them.
 */
#include "WideFormat.h"

#include <cstdarg>

namespace {

class WideOut {
public:
    WideOut(u16* dest, int size) : m_dest(dest), m_size(size), m_len(0) {}
    void Put(u16 c)
    {
        // With size 4, at most 3 characters are stored; later ones are dropped and not counted.
        if (m_dest && m_len < m_size - 1)
            m_dest[m_len++] = c;
    }
    int Finish()
    {
        // A null destination or size 0 gets no terminator, and the result is 0.
        if (m_dest && m_size > 0)
            m_dest[m_len] = 0;
        return m_len;
    }

private:
    u16* m_dest;
    int m_size;
    int m_len;
};

template <class Char> int Format(u16* destination, int destinationSize, const Char* input, va_list args)
{
    WideOut out(destination, destinationSize);
    for (; input && *input; ++input) {
        u16 c = (u16)*input;
        if (c != '%') {
            out.Put(c);
            continue;
        }
        // input is moved onto the conversion character, so the loop's ++input steps past it.
        u16 conv = (u16)*++input;
        if (conv == 0)
            break;
        if (conv == '%') {
            out.Put('%');
        } else if (conv == 'd') {
            // 12 holds "-2147483648" and its terminator.
            char digits[12];
            __itoa(va_arg(args, int), digits);
            for (const char* p = digits; *p; ++p)
                out.Put((u8)*p);
        } else if (conv == 's') {
            for (const char* p = va_arg(args, const char*); p && *p; ++p)
                out.Put((u8)*p);
        } else if (conv == 'S') {
            for (const u16* p = va_arg(args, const u16*); p && *p; ++p)
                out.Put(*p);
        }
    }
    return out.Finish();
}

} // namespace

int __wsprintf(u16* destination, int destinationSize, const char* input, ...)
{
    va_list args;
    va_start(args, input);
    int n = Format(destination, destinationSize, input, args);
    va_end(args);
    return n;
}

int __wsprintf(u16* destination, int destinationSize, const u16* input, ...)
{
    va_list args;
    va_start(args, input);
    int n = Format(destination, destinationSize, input, args);
    va_end(args);
    return n;
}

void __itoa(int n, char* s)
{
    // The magnitude is taken unsigned so that the most negative int prints too.
    unsigned u = n < 0 ? 0u - (unsigned)n : (unsigned)n;
    // For -2147483648 the magnitude is 2147483648; "8463847412" and then "-" are stored, and
    // reverse turns them around.
    int i = 0;
    do {
        s[i++] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0)
        s[i++] = '-';
    s[i] = 0;
    reverse(s);
}

void reverse(char* s)
{
    int j = 0;
    while (s[j])
        ++j;
    // --j first steps j from the terminator onto the last character. An empty string gives j -1
    // and no swap, and with "ab" a single swap happens.
    for (int i = 0; i < --j; ++i) {
        char t = s[i];
        s[i] = s[j];
        s[j] = t;
    }
}
