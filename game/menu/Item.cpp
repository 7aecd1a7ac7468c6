/*
 * Both constructors only store the caller's pointers and size, so the arrays must outlive the
 * Item. Type 0 reads pItems as C strings; any other type reads it as ints, with optional used
 * flags and sprite ids.
 */
#include "menu/Item.h"

Item::Item(int* pInit, int* spriteId, char type, u8* used, int size)
    : nItems(size), crtNoLines(0), pItems(pInit), cType(type), pUsed(used), pSpriteId(spriteId)
{
}

Item::Item(char** pInit, char type, int size)
    : nItems(size), crtNoLines(0), pItems(pInit), cType(type), pUsed(nullptr), pSpriteId(nullptr)
{
}

void* Item::getElementAt(int idx)
{
    if (!pItems || idx < 0 || idx >= nItems)
        return nullptr;
    if (cType == 0)
        return static_cast<char**>(pItems)[idx];
    // Other types return a pointer into the int array, not the int's value.
    return static_cast<int*>(pItems) + idx;
}

int Item::getNumUsedElements()
{
    int used = 0;
    if (cType == 0) {
        char** strings = static_cast<char**>(pItems);
        while (strings && used < nItems && strings[used] && strings[used][0])
            ++used;
        return used;
    }
    if (!pUsed)
        return 0;
    for (int i = 0; i < nItems; ++i)
        if (pUsed[i])
            ++used;
    return used;
}
