// A scanner over a mutable, terminated text (the locale tables of the catalogue).
// It cuts the text in place and borrows it.
#pragma once
#include <cstddef>

class NSScanner {
public:
    explicit NSScanner(char* str);
    ~NSScanner() {}
    bool isAtEnd() const;
    // Steps over one character whatever str is; always null.
    char* scanString(const char* str, bool ret);
    // Scans up to the first c or the end and leaves the position there. Null at the
    // end, when nothing was scanned or without ret; otherwise the stop character is
    // overwritten with 0 and the scanned part returned.
    char* scanUpToCharactersFromSet(char c, bool ret);
    // Digits and at most one '.'; a second '.' gives 0.
    float scanFloat();
    int scanInteger();

    char* data;
    size_t size;
    size_t pos;
};
