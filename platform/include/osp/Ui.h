// User interface pieces the game uses: the application frame, touch and key listeners.
#pragma once
#include "osp/Base.h"

namespace Osp {
namespace Graphics {
struct Point {
    int x;
    int y;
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

private:
    ITouchEventListener* m_pTouchListeners[MAX_LISTENERS];
    int m_nTouchListeners;
    IKeyEventListener* m_pKeyListeners[MAX_LISTENERS];
    int m_nKeyListeners;
};

class Touch {
public:
    Osp::Base::result SetMultipointEnabled(const Control& control, bool enable);
    static bool IsMultipointEnabled();
};

namespace Controls {

// The application's one frame: the surface the game draws on.
class Frame : public Control {
public:
    Frame();
    void SetOrientation(Orientation orientation);
    Orientation GetOrientation() const { return m_orientation; }

private:
    Orientation m_orientation;
};

} // namespace Controls
} // namespace Ui
} // namespace Osp
