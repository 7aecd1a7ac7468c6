// The modal message box of a window run under Xvfb (skipped when Xvfb is not
// installed): the game thread shows it and waits; a watcher on a connection of
// its own finds the box's window by its title, checks it is shown and written
// on, and closes it with a key as a player would. The answer comes back and the
// run goes on. When the box cannot be shown, the failure is logged and the run
// goes on too, without waiting.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with gtest names.
#include <gtest/gtest.h>

#include "TestApp.h"
#include "WindowSupport.h"
#include "osp/UiControls.h"
#include "platform/Platform.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* BOX_TITLE = "Stopped here";
constexpr const char* BOX_TEXT = "The game cannot start: the file \"/Res/x.bar\" is missing.";

// The top-level window named title, or 0. Without a window manager the box is a
// child of the root. Its name is a UTF-8 text property, which XFetchName skips.
Window FindTopLevel(Display* d, const char* title)
{
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XTextProperty name;
        if (XGetWMName(d, children[i], &name) && name.value) {
            if (name.format == 8 && name.nitems == strlen(title) && memcmp(name.value, title, name.nitems) == 0)
                found = children[i];
            XFree(name.value);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Pixels of the window that differ from its top-left one (the box's background).
int InkedPixels(Display* d, Window w, int width, int height)
{
    XImage* image = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long background = XGetPixel(image, 0, 0);
    int inked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            inked += XGetPixel(image, x, y) != background;
    XDestroyImage(image);
    return inked;
}

// A press and a release, as a player's keyboard sends them: the box acts on a
// release only when the press of the same key came before it.
void SendKey(Display* d, Window w, KeySym key)
{
    XKeyEvent e;
    memset(&e, 0, sizeof e);
    e.display = d;
    e.window = w;
    e.root = DefaultRootWindow(d);
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(d, key);
    e.type = KeyPress;
    XSendEvent(d, w, True, KeyPressMask, (XEvent*)&e);
    e.type = KeyRelease;
    XSendEvent(d, w, True, KeyReleaseMask, (XEvent*)&e);
    XFlush(d);
}

// What the watcher saw, and what the game thread got back.
struct BoxRun {
    KeySym closeKey = 0;
    std::atomic<bool> runOver{ false };
    std::atomic<bool> closing{ false };
    std::atomic<bool> answered{ false };
    bool found = false, viewable = false;
    int width = 0, height = 0, inked = 0;
    bool closedFirst = false, killed = false;
    Osp::Base::result shown = Osp::Base::E_FAILURE;
    int answer = -1;
};
BoxRun* g_box = nullptr;

bool Before(std::chrono::steady_clock::time_point deadline) { return std::chrono::steady_clock::now() < deadline; }

// Polls for the box until it is drawn, presses and releases the key on it and
// waits for the answer, all within 20 s (or until the run is over). A box still
// up then has its connection broken, so that the run ends instead of waiting for
// ever.
// The windows the watcher looks at can go between two of its requests (the
// game's window as a run ends): the error that follows is expected, and Xlib's
// default handler would end the whole test programme on it.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

void WatchForBox(BoxRun& run)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Window box = 0;
    while (Before(deadline) && !run.runOver && run.inked == 0) {
        if (!box)
            box = FindTopLevel(d, BOX_TITLE);
        run.found = box != 0;
        XWindowAttributes attrs;
        if (box && XGetWindowAttributes(d, box, &attrs) && attrs.map_state == IsViewable) {
            run.viewable = true;
            run.width = attrs.width;
            run.height = attrs.height;
            run.inked = InkedPixels(d, box, attrs.width, attrs.height);
        }
        if (run.inked == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (run.inked > 0) {
        run.closing = true;
        SendKey(d, box, run.closeKey);
    }
    while (box && Before(deadline) && !run.answered)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (box && !run.answered) {
        run.killed = true;
        XKillClient(d, box);
        XSync(d, False);
    }
    XCloseDisplay(d);
    XSetErrorHandler(previous);
}

class WindowMessageBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_lines = &m_lines;
        Platform::SetLogSink([](const char* line) { s_lines->push_back(line); });
    }
    void TearDown() override
    {
        Platform::SetLogSink(nullptr);
        s_lines = nullptr;
        Platform::ResetTestHooks();
        Platform::Configure(Platform::Config());
        g_box = nullptr;
    }

    // A window run of 4 frames whose game thread shows the box in frame 1.
    Osp::Base::result RunWithBox(BoxRun& run)
    {
        TestApp::Reset();
        Platform::ResetTestHooks();
        Platform::Config c;
        c.headless = false;
        c.frames = 4;
        Platform::Configure(c);
        g_box = &run;
        Platform::SetFrameHook(
            [](int frame, void*) {
                if (frame != 1)
                    return;
                Osp::Ui::Controls::MessageBox box;
                if (Osp::Base::IsFailed(box.Construct(BOX_TITLE, BOX_TEXT, Osp::Ui::Controls::MSGBOX_STYLE_OK)))
                    return;
                g_box->shown = box.ShowAndWait(g_box->answer);
                g_box->closedFirst = g_box->closing;
                g_box->answered = true;
            },
            nullptr);
        std::thread watcher(WatchForBox, std::ref(run));
        Osp::Base::result r = Osp::App::Application::Execute(TestApp::Create, nullptr);
        run.runOver = true;
        watcher.join();
        return r;
    }

    int LinesWith(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(text) != std::string::npos;
        return n;
    }

    static std::vector<std::string>* s_lines;
    std::vector<std::string> m_lines;
};
std::vector<std::string>* WindowMessageBox::s_lines = nullptr;

TEST_F(WindowMessageBox, ShownUntilThePlayerClosesItThenTheRunGoesOn)
{
    for (KeySym key : { (KeySym)XK_Return, (KeySym)XK_Escape }) {
        SCOPED_TRACE(key == XK_Return ? "Return" : "Escape");
        Xvfb xvfb;
        std::string why;
        if (!xvfb.Start(why))
            GTEST_SKIP() << why;
        m_lines.clear();
        BoxRun run;
        run.closeKey = key;
        ASSERT_EQ(RunWithBox(run), Osp::Base::E_SUCCESS);

        ASSERT_TRUE(run.found) << "no window named \"" << BOX_TITLE << "\" was shown";
        EXPECT_TRUE(run.viewable);
        EXPECT_GT(run.width, 0);
        EXPECT_GT(run.height, 0);
        EXPECT_GT(run.inked, 0) << "the box shows nothing but its background";
        ASSERT_TRUE(run.answered);
        EXPECT_FALSE(run.killed) << "the key did not close the box within 20 s";
        EXPECT_TRUE(run.closedFirst) << "ShowAndWait returned before the box was closed";
        EXPECT_EQ(run.shown, Osp::Base::E_SUCCESS);
        EXPECT_EQ(run.answer, Osp::Ui::Controls::MSGBOX_RESULT_OK);
        EXPECT_EQ(TestApp::frames, 4) << "the run went on";
        EXPECT_EQ(LinesWith("cannot show the message box"), 0);
    }
}

// The box needs a core font of the server; a server with only its built-in ones
// cannot show it. The failure is logged, nobody waits, and the run goes on.
TEST_F(WindowMessageBox, WithoutItsFontTheFailureIsLoggedAndTheRunGoesOn)
{
    Xvfb xvfb;
    std::string why;
    if (!xvfb.Start(why))
        GTEST_SKIP() << why;
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    char builtIns[] = "built-ins";
    char* path[] = { builtIns };
    XSetFontPath(d, path, 1);
    XSync(d, False);
    XCloseDisplay(d);

    BoxRun run;
    run.closeKey = XK_Return;
    ASSERT_EQ(RunWithBox(run), Osp::Base::E_SUCCESS);
    EXPECT_FALSE(run.found);
    EXPECT_FALSE(run.closing);
    ASSERT_TRUE(run.answered);
    EXPECT_EQ(run.answer, Osp::Ui::Controls::MSGBOX_RESULT_OK);
    EXPECT_EQ(LinesWith("cannot show the message box"), 1);
    EXPECT_EQ(TestApp::frames, 4) << "the run went on";
}

} // namespace
