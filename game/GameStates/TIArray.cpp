/*
 * Keeps rectangle pointers in one array allocated once. Add appends up to its capacity, and DelAt
 * closes the gap so insertion order is kept.
 */
#include "GameStates/TIArray.h"

TIArray::~TIArray()
{
    delete[] Elements;
}

bool TIArray::Resize(unsigned n)
{
    // Size 0 frees the array, so a later Resize can allocate a new one.
    if (n == 0) {
        delete[] Elements;
        Elements = nullptr;
        ElementsLen = ElementsUsed = 0;
        return true;
    }
    if (Elements)
        return ElementsLen >= n;
    Elements = new RectEntry*[n];
    if (!Elements)
        return false;
    ElementsLen = n;
    ElementsUsed = 0;
    return true;
}

int TIArray::Add(RectEntry* p)
{
    if (ElementsUsed >= ElementsLen)
        return -1;
    Elements[ElementsUsed] = p;
    return (int)ElementsUsed++;
}

bool TIArray::DelAt(unsigned pos)
{
    if (pos >= ElementsUsed)
        return false;
    // Shifting left keeps the order. The rectangle itself is not deleted here.
    for (unsigned i = pos + 1; i < ElementsUsed; ++i)
        Elements[i - 1] = Elements[i];
    --ElementsUsed;
    return true;
}
