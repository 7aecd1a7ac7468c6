// A small list of C strings or of ints with per-element "used" flags and sprite
// ids. The list owns none of the arrays it is given.
#pragma once
#include "common/Types.h"

class Item {
public:
    Item(int* pInit, int* spriteId, char type, u8* used, int size);
    Item(char** pInit, char type, int size);
    virtual ~Item() {}

    // The idx-th string (string lists) or the address of the idx-th int; null
    // outside 0..nItems-1.
    void* getElementAt(int idx);
    // String lists: the strings before the first empty (or missing) one, at most
    // nItems. Int lists: the set flags among the first nItems (0 without flags).
    int getNumUsedElements();

    int nItems;
    int crtNoLines;
    void* pItems;
    char cType;
    u8* pUsed;
    int* pSpriteId;
};
