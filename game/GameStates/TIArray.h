// A fixed-capacity list of rectangle pointers. It owns only the pointer array.
#pragma once
#include "GameStates/RectEntry.h"

class TIArray {
public:
    TIArray() : Elements(nullptr), ElementsLen(0), ElementsUsed(0) {}
    ~TIArray();
    TIArray(const TIArray&) = delete;
    TIArray& operator=(const TIArray&) = delete;

    bool Create(unsigned n) { return Resize(n); }
    // Never grows an existing array: with one present it only reports whether it is large enough.
    bool Resize(unsigned n);
    int Add(RectEntry* p);
    bool DelAt(unsigned pos);
    unsigned Length() const { return ElementsUsed; }
    RectEntry* operator[](unsigned i) const { return Elements[i]; }

    RectEntry** Elements;
    unsigned ElementsLen;
    unsigned ElementsUsed;
};
