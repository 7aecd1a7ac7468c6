// The modal message box: shown by the running back end.
#include "core/Internal.h"
#include "osp/Log.h"
#include "osp/UiControls.h"
#include "platform/Platform.h"

#include <vector>

using namespace Osp::Base;

namespace {
// Set through SetMessageBoxObserver and called with each box's title and text before it is shown.
Platform::MessageBoxObserver s_observer = nullptr;
} // namespace

namespace Osp {
namespace Ui {
namespace Controls {

namespace {
std::string Utf8(const String& text)
{
    // Sized for three bytes per character plus one for the terminator; the string ends at the
    // first zero byte.
    std::vector<char> buffer((size_t)text.GetLength() * 3 + 1);
    text.ToUtf8(buffer.data(), (int)buffer.size());
    return buffer.data();
}
} // namespace

MessageBox::MessageBox() : m_constructed(false) {}

result MessageBox::Construct(const String& title, const String& text, MessageBoxStyle style, unsigned long)
{
    // Only the styles with no button or an OK button are accepted, since the box always answers
    // OK.
    if (style != MSGBOX_STYLE_NONE && style != MSGBOX_STYLE_OK)
        return E_INVALID_ARG;
    m_title = title;
    m_text = text;
    m_constructed = true;
    return E_SUCCESS;
}

result MessageBox::ShowAndWait(int& modalResult)
{
    if (!m_constructed)
        return E_INVALID_STATE;
    // The observer hears of the box even when no back end is running to show it.
    if (s_observer)
        s_observer(Utf8(m_title).c_str(), Utf8(m_text).c_str());
    if (Platform::Internal::Backend* backend = Platform::Internal::ActiveBackend())
        backend->ShowMessage(Utf8(m_title), Utf8(m_text));
    else
        AppLog("platform: message box \"%s\" not shown (no application runs)", Utf8(m_title).c_str());
    // The result is OK in every case, including when no back end showed the box.
    modalResult = MSGBOX_RESULT_OK;
    return E_SUCCESS;
}

} // namespace Controls
} // namespace Ui
} // namespace Osp

namespace Platform {

void SetMessageBoxObserver(MessageBoxObserver observer)
{
    // A null observer turns the notification off.
    s_observer = observer;
}

} // namespace Platform
