// The controls a form is built from: the form itself, panels (the overlay panel
// that shows a video picture over the game's surface), buttons and sliders.
// All places are display pixels (800x480, origin top left).
#pragma once
#include "osp/Ui.h"

namespace Osp {
namespace Ui {
namespace Controls {

enum FormStyle {
    FORM_STYLE_NORMAL = 0,
};

enum BackgroundStyle {
    BACKGROUND_STYLE_DEFAULT = 0,
    BACKGROUND_STYLE_NONE = 1,
};

// A full-screen page: added to the application frame, it lies over the game's
// picture while it and the frame are shown.
class Form : public Container {
public:
    Form();
    Osp::Base::result Construct(int formStyle);
    void SetOrientation(Orientation orientation) { m_orientation = orientation; }
    Orientation GetOrientation() const { return m_orientation; }

private:
    Orientation m_orientation;
};

class Panel : public Container {
public:
    Osp::Base::result Construct(const Osp::Graphics::Rectangle& rect);
};

// A panel with a picture behind its controls: a 32-bit RGBA buffer of the
// panel's size, which a media player draws video frames into. The platform
// shows the buffer full size over the game's picture at every buffer swap while
// the panel is on screen (shown, in a shown form on a shown frame).
class OverlayPanel : public Panel {
public:
    OverlayPanel();
    ~OverlayPanel() override;
    // The buffer starts black. E_OUT_OF_MEMORY, or E_INVALID_ARG for an empty
    // rectangle or one larger than the display.
    Osp::Base::result Construct(const Osp::Graphics::Rectangle& rect);
    // E_INVALID_STATE before Construct.
    Osp::Base::result GetBackgroundBufferInfo(Osp::Graphics::BufferInfo& info) const;
    const uint8_t* GetPixels() const { return m_pPixels; }

private:
    OverlayPanel(const OverlayPanel&) = delete;
    OverlayPanel& operator=(const OverlayPanel&) = delete;
    uint8_t* m_pPixels;
};

// Buttons and sliders take touches through their listeners. They have no
// picture of their own on this platform.
class Button : public Control {
public:
    Osp::Base::result Construct(const Osp::Graphics::Rectangle& rect, const Osp::Base::String& text);
    void SetText(const Osp::Base::String& text) { m_text = text; }
    const Osp::Base::String& GetText() const { return m_text; }

private:
    Osp::Base::String m_text;
};

class Slider : public Control {
public:
    Slider();
    // E_INVALID_ARG when minValue > maxValue.
    Osp::Base::result Construct(const Osp::Graphics::Rectangle& rect, BackgroundStyle backgroundStyle, bool showTitle,
                                int minValue, int maxValue);
    // E_OUT_OF_RANGE outside the range.
    Osp::Base::result SetValue(int value);
    int GetValue() const { return m_value; }

private:
    int m_min;
    int m_max;
    int m_value;
};

enum MessageBoxStyle {
    MSGBOX_STYLE_NONE = 0,
    MSGBOX_STYLE_OK = 1,
};

enum MessageBoxModalResult {
    MSGBOX_RESULT_CLOSE = 0,
    MSGBOX_RESULT_OK = 1,
};

// A modal message with an OK button. In a window run it is the desktop's message
// box over the game's window; a headless run has no one to show it to: it logs
// that it was asked for and returns at once.
class MessageBox {
public:
    MessageBox();
    // E_INVALID_ARG for an unknown style. The timeout is not used: the box
    // stays until the player closes it.
    Osp::Base::result Construct(const Osp::Base::String& title, const Osp::Base::String& text, MessageBoxStyle style,
                                unsigned long timeout = 0);
    // E_INVALID_STATE before Construct.
    Osp::Base::result ShowAndWait(int& modalResult);

private:
    Osp::Base::String m_title;
    Osp::Base::String m_text;
    bool m_constructed;
};

} // namespace Controls
} // namespace Ui
} // namespace Osp
