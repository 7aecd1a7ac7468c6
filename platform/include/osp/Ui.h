// User interface pieces the game uses: the application frame, touch and key listeners.
#pragma once
#include "osp/Base.h"

namespace Osp {
namespace Graphics {
struct Point {
    int x;
    int y;
};

struct Rectangle {
    int x;
    int y;
    int width;
    int height;
    bool Contains(const Point& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// A pixel buffer a control lends out (an overlay panel's background): 32-bit
// RGBA pixels, rows top first, `pitch` bytes apart.
struct BufferInfo {
    int width;
    int height;
    int pitch;
    int bitsPerPixel;
    void* pPixels;
};
} // namespace Graphics

namespace Ui {

enum KeyCode {
    KEY_INVALID = 0,
    KEY_SIDE_UP = 1,
    KEY_SIDE_DOWN = 2,
};

enum Orientation {
    ORIENTATION_NONE = 0,
    ORIENTATION_PORTRAIT = 1,
    ORIENTATION_LANDSCAPE = 2,
    ORIENTATION_PORTRAIT_REVERSE = 3,
    ORIENTATION_LANDSCAPE_REVERSE = 4,
    ORIENTATION_AUTOMATIC = 5,
};

class Control;
class Container;

class TouchEventInfo {
public:
    explicit TouchEventInfo(unsigned long pointId = 0) : m_pointId(pointId) {}
    unsigned long GetPointId() const { return m_pointId; }

private:
    unsigned long m_pointId;
};

class ITouchEventListener {
public:
    virtual ~ITouchEventListener() {}
    virtual void OnTouchDoublePressed(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
    virtual void OnTouchFocusIn(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
    virtual void OnTouchFocusOut(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
    virtual void OnTouchLongPressed(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
    virtual void OnTouchMoved(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
    virtual void OnTouchPressed(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
    virtual void OnTouchReleased(const Control& source, const Osp::Graphics::Point& currentPosition, const TouchEventInfo& touchInfo) = 0;
};

class IKeyEventListener {
public:
    virtual ~IKeyEventListener() {}
    virtual void OnKeyLongPressed(const Control& source, KeyCode keyCode) = 0;
    virtual void OnKeyPressed(const Control& source, KeyCode keyCode) = 0;
    virtual void OnKeyReleased(const Control& source, KeyCode keyCode) = 0;
};

// A visible control: it keeps its listeners (at most a few of each kind).
class Control : public Osp::Base::Object {
public:
    enum { MAX_LISTENERS = 4 };
    Control();
    ~Control() override;
    void AddTouchEventListener(ITouchEventListener& listener);
    void RemoveTouchEventListener(ITouchEventListener& listener);
    void AddKeyEventListener(IKeyEventListener& listener);
    void RemoveKeyEventListener(IKeyEventListener& listener);
    int GetTouchListenerCount() const { return m_nTouchListeners; }
    ITouchEventListener* GetTouchListener(int i) const { return m_pTouchListeners[i]; }
    int GetKeyListenerCount() const { return m_nKeyListeners; }
    IKeyEventListener* GetKeyListener(int i) const { return m_pKeyListeners[i]; }

    // Place in display pixels and visibility. Drawing is the platform's business:
    // Draw and Show only ask for the control to appear at the next frame.
    void SetBounds(const Osp::Graphics::Rectangle& rect) { m_bounds = rect; }
    const Osp::Graphics::Rectangle& GetBounds() const { return m_bounds; }
    Osp::Base::result SetShowState(bool state);
    bool GetShowState() const { return m_shown; }
    Osp::Base::result Draw();
    Osp::Base::result Show();
    Osp::Base::result SetFocus();
    // The container that holds this control, or null.
    Container* GetParent() const { return m_pParent; }

private:
    friend class Container;
    ITouchEventListener* m_pTouchListeners[MAX_LISTENERS];
    int m_nTouchListeners;
    IKeyEventListener* m_pKeyListeners[MAX_LISTENERS];
    int m_nKeyListeners;
    Osp::Graphics::Rectangle m_bounds{ 0, 0, 0, 0 };
    bool m_shown = true;
    Container* m_pParent = nullptr;
};

// A control that holds other controls and owns them: removing a control from
// its container deletes it, and so does deleting the container.
class Container : public Control {
public:
    enum { MAX_CONTROLS = 8 };
    Container();
    ~Container() override;
    // E_INVALID_ARG when the control already has a container (or is this one),
    // E_OUT_OF_RANGE when the container is full.
    Osp::Base::result AddControl(const Control& control);
    // Deletes the control; E_OBJ_NOT_FOUND when it is not held here.
    Osp::Base::result RemoveControl(const Control& control);
    void RemoveAllControls();
    int GetControlCount() const { return m_nControls; }
    Control* GetControl(int i) const { return i >= 0 && i < m_nControls ? m_pControls[i] : nullptr; }

private:
    Control* m_pControls[MAX_CONTROLS];
    int m_nControls;
};

class Touch {
public:
    Osp::Base::result SetMultipointEnabled(const Control& control, bool enable);
    static bool IsMultipointEnabled();
};

namespace Controls {

// The application's one frame: the surface the game draws on. Forms added to it
// (see osp/UiControls.h) lie over the game's picture while they are shown, and
// receive the frame's key and touch events after the frame's own listeners.
class Frame : public Container {
public:
    Frame();
    Osp::Base::result AddControl(const Control& control);
    Osp::Base::result RemoveControl(const Control& control);
    // The display shows the frame in its orientation from the next buffer swap
    // on: ORIENTATION_PORTRAIT turns the frame's surface, the picture and touch
    // points to the 480x800 portrait display; any other orientation gives the
    // 800x480 landscape one.
    void SetOrientation(Orientation orientation);
    Orientation GetOrientation() const { return m_orientation; }

private:
    Orientation m_orientation;
};

} // namespace Controls
} // namespace Ui
} // namespace Osp
