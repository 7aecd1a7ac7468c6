// A text in a sprite font, drawn from the frame's top-left corner or centred on it,
// optionally clipped to a band. The label owns its UTF-16 text.
#pragma once
#include "crosspromo/CGRect.h"
#include "crosspromo/UIViewController.h"

class ASpriteFont;

class UILabel : public UIViewController {
public:
    enum { ALIGN_LEFT = 0, ALIGN_CENTER = 1 };

    UILabel() = default;
    ~UILabel() override;

    void update() override {}
    // Draws whatever `hidden` says: owners test it themselves.
    void paint() override;

    void setFont(ASpriteFont* font) { m_font = font; }
    void setFrame(CGRect r) { rect = r; }
    void setTextColor(int color) { m_color = color; }
    void setHighlightedTextColor(int color) { highlightedTextColor = color; }
    void enableClip(CGRect r)
    {
        _clip = true;
        rect_clip = r;
    }
    // Each byte becomes one UTF-16 unit; null keeps the old text.
    void setText(const char* text);
    // A copy of the text; null keeps the old text.
    void setText(const uint16_t* text);
    // Breaks the text into lines that fit the frame's width.
    void AlignText();
    // Shortens the text to one line that fits the frame's width, ending in "...".
    void TrunkText();
    // Line breaks times the font's line height; 0 without a text or a font.
    int getHeight();

    ASpriteFont* m_font = nullptr; // borrowed
    int textAlignment = ALIGN_LEFT;  // also the anchor given to the font
    int m_color = 0xFFFFFF;
    int highlightedTextColor = 0;
    CGRect rect;
    uint16_t* m_text = nullptr; // owned, zero-terminated
    bool hidden = false;
    bool _clip = false;
    CGRect rect_clip;

private:
    void SetOwnedText(uint16_t* text);
};
