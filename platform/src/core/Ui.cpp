// Controls and their listeners, the application frame, multi-point touch.
#include "osp/Ui.h"

#include <atomic>

using namespace Osp::Base;

namespace Osp {
namespace Ui {

Control::Control() : m_pTouchListeners(), m_nTouchListeners(0), m_pKeyListeners(), m_nKeyListeners(0) {}

Control::~Control() {}

namespace {
// A listener already in the list is not added twice; once MAX_LISTENERS are held, further ones are
// dropped without any report.
template <typename T> void AddTo(T** list, int& count, T& listener)
{
    for (int i = 0; i < count; ++i) {
        if (list[i] == &listener)
            return;
    }
    if (count < Control::MAX_LISTENERS)
        list[count++] = &listener;
}

// Shifts the later entries down one place, which keeps registration order, then nulls the freed
// last slot; a listener not in the list is ignored.
template <typename T> void RemoveFrom(T** list, int& count, T& listener)
{
    for (int i = 0; i < count; ++i) {
        if (list[i] == &listener) {
            for (int j = i + 1; j < count; ++j)
                list[j - 1] = list[j];
            list[--count] = nullptr;
            return;
        }
    }
}
} // namespace

void Control::AddTouchEventListener(ITouchEventListener& listener) { AddTo(m_pTouchListeners, m_nTouchListeners, listener); }
void Control::RemoveTouchEventListener(ITouchEventListener& listener) { RemoveFrom(m_pTouchListeners, m_nTouchListeners, listener); }
void Control::AddKeyEventListener(IKeyEventListener& listener) { AddTo(m_pKeyListeners, m_nKeyListeners, listener); }
void Control::RemoveKeyEventListener(IKeyEventListener& listener) { RemoveFrom(m_pKeyListeners, m_nKeyListeners, listener); }

namespace {
// One flag for the whole process, whatever control is passed to the setter.
std::atomic<bool> s_multipoint{ false };
}

result Touch::SetMultipointEnabled(const Control& control, bool enable)
{
    s_multipoint.store(enable);
    return E_SUCCESS;
}

bool Touch::IsMultipointEnabled() { return s_multipoint.load(); }

namespace Controls {

// A new frame starts in landscape.
Frame::Frame() : m_orientation(ORIENTATION_LANDSCAPE) {}

void Frame::SetOrientation(Orientation orientation) { m_orientation = orientation; }

} // namespace Controls
} // namespace Ui
} // namespace Osp
