// Forms, panels, buttons and sliders.
#include "osp/UiControls.h"

#include "ui/Overlay.h"

#include <cstring>
#include <new>

using namespace Osp::Base;
using Osp::Graphics::Rectangle;

namespace Osp {
namespace Ui {
namespace Controls {

namespace {
// Display size in pixels: a form takes it as its bounds, and an overlay panel may not exceed it.
const int DISPLAY_WIDTH = 800;
const int DISPLAY_HEIGHT = 480;
} // namespace

Form::Form() : m_orientation(ORIENTATION_LANDSCAPE) {}

result Form::Construct(int formStyle)
{
    // Only the normal style is accepted; any other is refused before the bounds are set.
    if (formStyle != FORM_STYLE_NORMAL)
        return E_INVALID_ARG;
    SetBounds(Rectangle{ 0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT });
    return E_SUCCESS;
}

result Panel::Construct(const Rectangle& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return E_INVALID_ARG;
    SetBounds(rect);
    return E_SUCCESS;
}

OverlayPanel::OverlayPanel() : m_pPixels(nullptr) {}

OverlayPanel::~OverlayPanel()
{
    // The children go first: they may still refer to the panel.
    RemoveAllControls();
    // Taken off the overlay list before the buffer is freed, so the list never points at freed
    // pixels.
    Platform::Ui::RemovePanel(this);
    delete[] m_pPixels;
}

result OverlayPanel::Construct(const Rectangle& rect)
{
    // A second Construct is refused once the buffer exists.
    if (m_pPixels)
        return E_INVALID_STATE;
    // Width and height must be between 1 and the display size; 801 by 100 is refused.
    if (rect.width <= 0 || rect.height <= 0 || rect.width > DISPLAY_WIDTH || rect.height > DISPLAY_HEIGHT)
        return E_INVALID_ARG;
    // Four bytes per pixel: a panel of 200 by 100 takes 80000 bytes.
    size_t bytes = (size_t)rect.width * (size_t)rect.height * 4;
    m_pPixels = new (std::nothrow) uint8_t[bytes];
    if (!m_pPixels)
        return E_OUT_OF_MEMORY;
    // Each pixel starts opaque black: 0 in the first three bytes and 0xFF in the fourth.
    for (size_t i = 0; i < bytes; i += 4) {
        m_pPixels[i] = m_pPixels[i + 1] = m_pPixels[i + 2] = 0;
        m_pPixels[i + 3] = 0xFF;
    }
    // The size was already checked, so Panel::Construct passes it.
    Panel::Construct(rect);
    Platform::Ui::AddPanel(this);
    return E_SUCCESS;
}

result OverlayPanel::GetBackgroundBufferInfo(Osp::Graphics::BufferInfo& info) const
{
    if (!m_pPixels)
        return E_INVALID_STATE;
    const Rectangle& r = GetBounds();
    info.width = r.width;
    info.height = r.height;
    // Rows are packed without padding, so the pitch is exactly four bytes per pixel of width.
    info.pitch = r.width * 4;
    info.bitsPerPixel = 32;
    info.pPixels = m_pPixels;
    return E_SUCCESS;
}

result Button::Construct(const Rectangle& rect, const String& text)
{
    if (rect.width <= 0 || rect.height <= 0)
        return E_INVALID_ARG;
    SetBounds(rect);
    m_text = text;
    return E_SUCCESS;
}

Slider::Slider() : m_min(0), m_max(0), m_value(0) {}

result Slider::Construct(const Rectangle& rect, BackgroundStyle backgroundStyle, bool showTitle, int minValue, int maxValue)
{
    // minValue equal to maxValue is allowed and gives a slider with a single value.
    if (rect.width <= 0 || rect.height <= 0 || minValue > maxValue)
        return E_INVALID_ARG;
    SetBounds(rect);
    m_min = minValue;
    m_max = maxValue;
    // A new slider starts at its minimum.
    m_value = minValue;
    return E_SUCCESS;
}

result Slider::SetValue(int value)
{
    // Out-of-range values are refused and leave the value unchanged, not clamped.
    if (value < m_min || value > m_max)
        return E_OUT_OF_RANGE;
    m_value = value;
    return E_SUCCESS;
}

} // namespace Controls
} // namespace Ui
} // namespace Osp
