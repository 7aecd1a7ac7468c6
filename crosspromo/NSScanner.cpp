/*
 * Walks a borrowed text with one index, pos. The size is measured once with strlen, so the 0 bytes
 * that scanUpToCharactersFromSet writes do not end the text, and the next scan starts on such a
 * byte.
 */
#include "crosspromo/NSScanner.h"

#include <cstdlib>
#include <cstring>

NSScanner::NSScanner(char* str) : data(str), size(str ? strlen(str) : 0), pos(0) {}

bool NSScanner::isAtEnd() const { return pos >= size; }

char* NSScanner::scanString(const char* str, bool ret)
{
    if (!isAtEnd())
        pos++;
    return nullptr;
}

char* NSScanner::scanUpToCharactersFromSet(char c, bool ret)
{
    if (isAtEnd())
        return nullptr;
    size_t start = pos;
    while (pos < size && data[pos] != c)
        pos++;
    if (pos == start || !ret)
        return nullptr;
    // At the end the stop character is the terminator itself.
    data[pos] = '\0';
    return data + start;
}

float NSScanner::scanFloat()
{
    char text[64];
    size_t n = 0;
    bool dot = false, twoDots = false;
    // For "1.2.3" the scan stops at the second '.', leaves pos there and gives 0; "12.5x" gives
    // 12.5 with pos on 'x'.
    while (pos < size) {
        char ch = data[pos];
        if (ch == '.') {
            if (dot) {
                twoDots = true;
                break;
            }
            dot = true;
        } else if (ch < '0' || ch > '9') {
            break;
        }
        if (n < sizeof(text) - 1)
            text[n++] = ch;
        pos++;
    }
    text[n] = '\0';
    if (twoDots || n == 0)
        return 0;
    return (float)atof(text);
}

int NSScanner::scanInteger() { return 0; }
