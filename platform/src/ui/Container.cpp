// Controls in containers, and the frame's routing of key and touch events to
// the forms that lie over it.
#include "osp/Ui.h"
#include "osp/UiControls.h"

using namespace Osp::Base;

namespace Osp {
namespace Ui {

result Control::SetShowState(bool state)
{
    m_shown = state;
    return E_SUCCESS;
}

// These do nothing and report success.
result Control::Draw() { return E_SUCCESS; }
result Control::Show() { return E_SUCCESS; }
result Control::SetFocus() { return E_SUCCESS; }

Container::Container() : m_pControls(), m_nControls(0) {}

Container::~Container()
{
    RemoveAllControls();
}

result Container::AddControl(const Control& control)
{
    // Adding hands the control over: RemoveControl deletes it. A control that already has a
    // parent, or the container itself, is refused.
    Control& c = const_cast<Control&>(control);
    if (c.m_pParent || &c == this)
        return E_INVALID_ARG;
    // The array is fixed at MAX_CONTROLS entries; a further control is refused rather than
    // dropped.
    if (m_nControls >= MAX_CONTROLS)
        return E_OUT_OF_RANGE;
    m_pControls[m_nControls++] = &c;
    c.m_pParent = this;
    return E_SUCCESS;
}

result Container::RemoveControl(const Control& control)
{
    for (int i = 0; i < m_nControls; ++i) {
        if (m_pControls[i] != &control)
            continue;
        Control* c = m_pControls[i];
        // Later controls shift down to keep their order, since TouchTarget and TopForm treat the
        // last one as topmost.
        for (int j = i + 1; j < m_nControls; ++j)
            m_pControls[j - 1] = m_pControls[j];
        m_pControls[--m_nControls] = nullptr;
        c->m_pParent = nullptr;
        // The control is deleted here, so the caller's reference is dangling once this returns.
        delete c;
        return E_SUCCESS;
    }
    return E_OBJ_NOT_FOUND;
}

void Container::RemoveAllControls()
{
    // Removing from the end avoids any shifting; each call shrinks m_nControls by one, so the loop
    // ends.
    while (m_nControls > 0)
        RemoveControl(*m_pControls[m_nControls - 1]);
}

namespace {

bool OnScreen(const Control& c)
{
    // Only the control's own show state counts, not its parents'.
    return c.GetShowState();
}

// The deepest shown control under the point that listens to touches.
const Control* TouchTarget(const Control& control, const Osp::Graphics::Point& p)
{
    // A hidden control, or one the point misses, hides all its children from touches as well.
    if (!OnScreen(control) || !control.GetBounds().Contains(p))
        return nullptr;
    if (const Container* box = dynamic_cast<const Container*>(&control)) {
        // Children are tried from the last added, which lies on top, so the first hit wins.
        for (int i = box->GetControlCount() - 1; i >= 0; --i) {
            if (const Control* hit = TouchTarget(*box->GetControl(i), p))
                return hit;
        }
    }
    // When no child takes the touch, the control itself is the target only if it has touch
    // listeners; otherwise the search goes on among its lower siblings.
    return control.GetTouchListenerCount() > 0 ? &control : nullptr;
}

// The frame's own listeners come first (the event loop calls them); this one,
// registered on the frame while forms lie over it, passes keys to the topmost
// shown form and touches to the control under the point in that form.
class FormRouter : public ITouchEventListener, public IKeyEventListener {
public:
    // Each touch and key callback forwards to Touch or Key with the matching member of the
    // listener interface, so the routing is written once.
    void OnTouchDoublePressed(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchDoublePressed);
    }
    void OnTouchFocusIn(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchFocusIn);
    }
    void OnTouchFocusOut(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchFocusOut);
    }
    void OnTouchLongPressed(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchLongPressed);
    }
    void OnTouchMoved(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchMoved);
    }
    void OnTouchPressed(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchPressed);
    }
    void OnTouchReleased(const Control& s, const Osp::Graphics::Point& p, const TouchEventInfo& i) override
    {
        Touch(s, p, i, &ITouchEventListener::OnTouchReleased);
    }
    void OnKeyLongPressed(const Control& s, KeyCode k) override { Key(s, k, &IKeyEventListener::OnKeyLongPressed); }
    void OnKeyPressed(const Control& s, KeyCode k) override { Key(s, k, &IKeyEventListener::OnKeyPressed); }
    void OnKeyReleased(const Control& s, KeyCode k) override { Key(s, k, &IKeyEventListener::OnKeyReleased); }

private:
    typedef void (ITouchEventListener::*TouchCall)(const Control&, const Osp::Graphics::Point&, const TouchEventInfo&);
    typedef void (IKeyEventListener::*KeyCall)(const Control&, KeyCode);

    // The last shown child of the frame is the topmost form. A source that is not a container, or
    // a hidden frame, has none.
    static const Control* TopForm(const Control& source)
    {
        const Container* frame = dynamic_cast<const Container*>(&source);
        if (!frame || !OnScreen(*frame))
            return nullptr;
        for (int i = frame->GetControlCount() - 1; i >= 0; --i) {
            const Control* c = frame->GetControl(i);
            if (OnScreen(*c))
                return c;
        }
        return nullptr;
    }

    // Listeners are copied first: one may remove itself (or delete the form)
    // while the event is delivered.
    static void Key(const Control& source, KeyCode key, KeyCall call)
    {
        const Control* form = TopForm(source);
        if (!form)
            return;
        IKeyEventListener* listeners[Control::MAX_LISTENERS];
        int n = form->GetKeyListenerCount();
        for (int i = 0; i < n; ++i)
            listeners[i] = form->GetKeyListener(i);
        // Delivery stops as soon as a listener changes which form is topmost, for example by
        // hiding it or adding another form over it.
        for (int i = 0; i < n && TopForm(source) == form; ++i)
            (listeners[i]->*call)(*form, key);
    }

    static void Touch(const Control& source, const Osp::Graphics::Point& p, const TouchEventInfo& info, TouchCall call)
    {
        const Control* form = TopForm(source);
        // The router only checks the topmost form; a touch outside its bounds or on controls
        // without listeners is dropped.
        const Control* target = form ? TouchTarget(*form, p) : nullptr;
        if (!target)
            return;
        ITouchEventListener* listeners[Control::MAX_LISTENERS];
        int n = target->GetTouchListenerCount();
        for (int i = 0; i < n; ++i)
            listeners[i] = target->GetTouchListener(i);
        // The target is checked again before each listener, since one may hide, move or remove
        // controls under the point.
        for (int i = 0; i < n && TopForm(source) == form && TouchTarget(*form, p) == target; ++i)
            (listeners[i]->*call)(*target, p, info);
    }
};

// The router holds no state, so every frame shares this one object.
FormRouter s_router;

} // namespace

namespace Controls {

result Frame::AddControl(const Control& control)
{
    result r = Container::AddControl(control);
    if (!IsFailed(r)) {
        // The router is registered only when the container accepted the control.
        AddTouchEventListener(s_router);
        AddKeyEventListener(s_router);
    }
    return r;
}

result Frame::RemoveControl(const Control& control)
{
    result r = Container::RemoveControl(control);
    // The router is taken off once the frame holds no control, whether or not this removal found
    // one.
    if (GetControlCount() == 0) {
        RemoveTouchEventListener(s_router);
        RemoveKeyEventListener(s_router);
    }
    return r;
}

} // namespace Controls
} // namespace Ui
} // namespace Osp
