/*
 * Owns the tab caption: setTabTitle swaps in a new copy and the destructor frees it.
 */
#include "crosspromo/UIViewController.h"

#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"

#include <cstring>

UIViewController::~UIViewController()
{
    delete[] m_subVC_title;
}

void UIViewController::setTabTitle(const uint16_t* text)
{
    if (!text)
        return;
    const unsigned length = m_wcslen(text);
    uint16_t* copy = NEW_KIV uint16_t[length + 1];
    if (!copy)
        return;
    memcpy(copy, text, length * sizeof(uint16_t));
    // The old caption is freed only after the copy exists, so a failed allocation keeps it.
    delete[] m_subVC_title;
    m_subVC_title = copy;
}
