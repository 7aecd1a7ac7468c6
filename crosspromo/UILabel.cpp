#include "crosspromo/UILabel.h"

#include "crosspromo/ASpriteFont.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"

#include <cstring>

UILabel::~UILabel()
{
    delete[] m_text;
}

void UILabel::SetOwnedText(uint16_t* text)
{
    delete[] m_text;
    m_text = text;
}

void UILabel::setText(const char* text)
{
    if (!text)
        return;
    const size_t length = strlen(text);
    uint16_t* units = NEW_KIV uint16_t[length + 1];
    if (!units)
        return;
    for (size_t i = 0; i < length; ++i)
        units[i] = (uint8_t)text[i];
    SetOwnedText(units);
}

void UILabel::setText(const uint16_t* text)
{
    if (!text)
        return;
    // The copy comes first: the text may be the label's own.
    const unsigned length = m_wcslen(text);
    uint16_t* copy = NEW_KIV uint16_t[length + 1];
    if (!copy)
        return;
    memcpy(copy, text, length * sizeof(uint16_t));
    SetOwnedText(copy);
}

void UILabel::AlignText()
{
    if (!m_text || !m_font)
        return;
    // The font gives back the text to keep (a new one when it had to grow); it gives
    // null only for an empty text, which the label keeps.
    if (uint16_t* aligned = m_font->AlignText(m_text, rect))
        m_text = aligned;
}

void UILabel::TrunkText()
{
    if (m_text && m_font)
        m_font->TrunkText(m_text, rect);
}

int UILabel::getHeight()
{
    return m_text && m_font ? m_font->getHeight(m_text) : 0;
}

void UILabel::paint()
{
    if (!m_text)
        return;
    int x = (int)rect.x1, y = (int)rect.x2;
    if (textAlignment == ALIGN_CENTER) {
        x = (int)(rect.x1 + rect.y1 / 2);
        y = (int)(rect.x2 + rect.y2 / 2);
    }
    if (!m_font)
        return;
    m_font->setColor({(float)((m_color >> 16) & 0xFF) / 255.0f, (float)((m_color >> 8) & 0xFF) / 255.0f,
                      (float)(m_color & 0xFF) / 255.0f});
    if (_clip)
        m_font->setClip(&rect_clip);
    m_font->DrawString(m_text, fixed(x), fixed(y), fixed(0), textAlignment, 0, 0, 1, fixed(1), fixed(1));
    m_font->setClip(nullptr);
}
