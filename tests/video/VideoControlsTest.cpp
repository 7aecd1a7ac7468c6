// The video's form on the application frame without a run: the side-key
// arithmetic, and how the frame passes keys and touches to the form over it.
#include "Video/BVideoPlayer.h"
#include "osp/UiControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Osp::Ui;
using namespace Osp::Ui::Controls;
using Osp::Graphics::Point;
using Osp::Graphics::Rectangle;

namespace {

// Each side key moves the value by 3 and clamps it to 0..30: 26 up gives 29, 2 down gives 0, and
// 30 up stays 30. Any other key leaves it unchanged.
TEST(VideoSideKeys, StepByThreeBetweenZeroAndThirty)
{
    struct Case {
        int from;
        KeyCode key;
        int to;
    };
    const Case cases[] = {
        { 30, KEY_SIDE_DOWN, 27 }, { 25, KEY_SIDE_UP, 28 }, { 27, KEY_SIDE_UP, 30 }, { 30, KEY_SIDE_UP, 30 },
        { 26, KEY_SIDE_UP, 29 },   { 0, KEY_SIDE_DOWN, 0 }, { 2, KEY_SIDE_DOWN, 0 }, { 3, KEY_SIDE_DOWN, 0 },
        { 4, KEY_SIDE_DOWN, 1 },   { 12, KEY_INVALID, 12 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerTouchKeyListener::VolumeAfterKey(c.from, c.key), c.to) << c.from << " key " << c.key;
}

// Each listener writes "<name> <event>" into one shared log, so a test can check which listeners
// ran and in what order. Long presses and key releases are not recorded.
class Recorder : public ITouchEventListener, public IKeyEventListener {
public:
    explicit Recorder(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void OnTouchDoublePressed(const Control&, const Point&, const TouchEventInfo&) override { Note("double"); }
    void OnTouchFocusIn(const Control&, const Point&, const TouchEventInfo&) override { Note("focus in"); }
    void OnTouchFocusOut(const Control&, const Point&, const TouchEventInfo&) override { Note("focus out"); }
    void OnTouchLongPressed(const Control&, const Point&, const TouchEventInfo&) override { Note("long"); }
    void OnTouchMoved(const Control&, const Point&, const TouchEventInfo&) override { Note("moved"); }
    void OnTouchPressed(const Control&, const Point& p, const TouchEventInfo&) override { Note("touch"); }
    void OnTouchReleased(const Control&, const Point&, const TouchEventInfo&) override { Note("released"); }
    void OnKeyLongPressed(const Control&, KeyCode) override {}
    // The key code is logged as a number. The tests expect KEY_SIDE_UP to appear as 1 and
    // KEY_SIDE_DOWN as 2.
    void OnKeyPressed(const Control&, KeyCode k) override { Note("key " + std::to_string(k)); }
    void OnKeyReleased(const Control&, KeyCode) override {}

private:
    void Note(const std::string& what) { m_log.push_back(m_name + " " + what); }
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A pointer to any one of the touch callbacks, so one helper can send every kind of touch.
typedef void (ITouchEventListener::*TouchCall)(const Control&, const Point&, const TouchEventInfo&);

// What the event loop does with a frame event: the frame's listeners in order.
void TouchOnFrame(Frame& frame, Point p, TouchCall call)
{
    // This calls each touch listener of the frame in the order it was added, with the frame as the
    // source control.
    for (int i = 0; i < frame.GetTouchListenerCount(); ++i)
        (frame.GetTouchListener(i)->*call)(frame, p, TouchEventInfo(0));
}

void PressOnFrame(Frame& frame, Point p)
{
    TouchOnFrame(frame, p, &ITouchEventListener::OnTouchPressed);
}

void KeyOnFrame(Frame& frame, KeyCode key)
{
    for (int i = 0; i < frame.GetKeyListenerCount(); ++i)
        frame.GetKeyListener(i)->OnKeyPressed(frame, key);
}

class FormOnFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.AddTouchEventListener(game);
        frame.AddKeyEventListener(game);
        form = new Form();
        ASSERT_EQ(form->Construct(FORM_STYLE_NORMAL), Osp::Base::E_SUCCESS);
        panel = new OverlayPanel();
        ASSERT_EQ(panel->Construct(Rectangle{ 0, 0, 800, 480 }), Osp::Base::E_SUCCESS);
        button = new Button();
        ASSERT_EQ(button->Construct(Rectangle{ 20, 415, 60, 60 }, Osp::Base::String("||")), Osp::Base::E_SUCCESS);
        button->AddTouchEventListener(buttonListener);
        panel->AddTouchEventListener(panelListener);
        form->AddKeyEventListener(formListener);
        ASSERT_EQ(panel->AddControl(*button), Osp::Base::E_SUCCESS);
        ASSERT_EQ(form->AddControl(*panel), Osp::Base::E_SUCCESS);
    }
    // A form the frame holds goes with the frame; one it deleted is gone.
    void TearDown() override
    {
        // A form still on the frame is owned by the frame and goes with it. After RemoveControl
        // the test sets form to null, so it is not deleted twice.
        if (form && !form->GetParent())
            delete form;
    }

    std::vector<std::string> log;
    // Members are destroyed in reverse order, so frame goes before the recorders it holds pointers
    // to, and the recorders go after the log they write into.
    Recorder game{ log, "game" }, formListener{ log, "form" }, panelListener{ log, "panel" }, buttonListener{ log, "button" };
    Frame frame;
    Form* form = nullptr;
    OverlayPanel* panel = nullptr;
    Button* button = nullptr;
};

TEST_F(FormOnFrame, EventsReachTheFormOnlyWhileItIsOnTheFrame)
{
    // With no form on the frame, only the game's listeners hear keys and touches.
    KeyOnFrame(frame, KEY_SIDE_UP);
    PressOnFrame(frame, Point{ 400, 240 });
    EXPECT_EQ(log, (std::vector<std::string>{ "game key 1", "game touch" }));

    log.clear();
    ASSERT_EQ(frame.AddControl(*form), Osp::Base::E_SUCCESS);
    KeyOnFrame(frame, KEY_SIDE_DOWN);
    PressOnFrame(frame, Point{ 400, 240 });
    PressOnFrame(frame, Point{ 50, 445 });
    button->SetShowState(false);
    PressOnFrame(frame, Point{ 50, 445 });
    // The game always hears an event first. Keys then go to the form. A touch at (400, 240) misses
    // the button and reaches the panel, (50, 445) falls inside the button at 20..80 x 415..475,
    // and once the button is hidden the panel gets that touch.
    EXPECT_EQ(log, (std::vector<std::string>{ "game key 2", "form key 2", "game touch", "panel touch", "game touch",
                                              "button touch", "game touch", "panel touch" }));

    // Leaving the frame deletes the form and everything in it.
    log.clear();
    ASSERT_EQ(frame.RemoveControl(*form), Osp::Base::E_SUCCESS);
    // RemoveControl has deleted the form, so the pointer is cleared before TearDown looks at it.
    form = nullptr;
    KeyOnFrame(frame, KEY_SIDE_UP);
    PressOnFrame(frame, Point{ 400, 240 });
    EXPECT_EQ(log, (std::vector<std::string>{ "game key 1", "game touch" }));
    EXPECT_EQ(frame.GetControlCount(), 0);
}

// Every kind of touch report on the frame reaches the control under the point
// in the form over it, as a press does.
TEST_F(FormOnFrame, EveryKindOfTouchReachesTheControlUnderThePoint)
{
    ASSERT_EQ(frame.AddControl(*form), Osp::Base::E_SUCCESS);
    const struct {
        const char* kind;
        TouchCall call;
    } kinds[] = {
        { "touch", &ITouchEventListener::OnTouchPressed },       { "released", &ITouchEventListener::OnTouchReleased },
        { "moved", &ITouchEventListener::OnTouchMoved },         { "long", &ITouchEventListener::OnTouchLongPressed },
        { "double", &ITouchEventListener::OnTouchDoublePressed }, { "focus in", &ITouchEventListener::OnTouchFocusIn },
        { "focus out", &ITouchEventListener::OnTouchFocusOut },
    };
    for (const auto& k : kinds) {
        log.clear();
        TouchOnFrame(frame, Point{ 50, 445 }, k.call);
        // Each kind goes first to the game, then straight to the button under the point, without
        // passing through the panel.
        EXPECT_EQ(log, (std::vector<std::string>{ std::string("game ") + k.kind, std::string("button ") + k.kind }));
    }
}

TEST_F(FormOnFrame, AControlLivesInOneContainerAtATime)
{
    ASSERT_EQ(frame.AddControl(*form), Osp::Base::E_SUCCESS);
    // Adding the same form twice, moving a button that already has a parent, or adding a form to
    // itself is refused, and removing a control that was never added is reported as not found.
    EXPECT_EQ(frame.AddControl(*form), Osp::Base::E_INVALID_ARG);
    EXPECT_EQ(form->AddControl(*button), Osp::Base::E_INVALID_ARG);
    EXPECT_EQ(form->AddControl(*form), Osp::Base::E_INVALID_ARG);
    Button other;
    EXPECT_EQ(panel->RemoveControl(other), Osp::Base::E_OBJ_NOT_FOUND);
    // A hidden form is not on screen: keys stay with the game.
    form->SetShowState(false);
    KeyOnFrame(frame, KEY_SIDE_UP);
    EXPECT_EQ(log, (std::vector<std::string>{ "game key 1" }));
}

TEST_F(FormOnFrame, OverlayBufferIsThePanelsSizeAndStartsBlack)
{
    Osp::Graphics::BufferInfo info;
    ASSERT_EQ(panel->GetBackgroundBufferInfo(info), Osp::Base::E_SUCCESS);
    EXPECT_EQ(info.width, 800);
    EXPECT_EQ(info.height, 480);
    // The pitch is 800 pixels times 4 bytes for 32 bits per pixel, which is 3200.
    EXPECT_EQ(info.pitch, 3200);
    EXPECT_EQ(info.bitsPerPixel, 32);
    const uint8_t* px = (const uint8_t*)info.pPixels;
    EXPECT_EQ(px[0] | px[1] | px[2], 0);
    // The first pixel is black in its first three bytes and fully opaque in the fourth.
    EXPECT_EQ(px[3], 0xFF);
    OverlayPanel unbuilt;
    EXPECT_EQ(unbuilt.GetBackgroundBufferInfo(info), Osp::Base::E_INVALID_STATE);
    OverlayPanel tooLarge;
    // An unconstructed panel has no buffer to report, and a width of 801 is refused where 800 is
    // accepted.
    EXPECT_EQ(tooLarge.Construct(Rectangle{ 0, 0, 801, 480 }), Osp::Base::E_INVALID_ARG);
}

} // namespace
