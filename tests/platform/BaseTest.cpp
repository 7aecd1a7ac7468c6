// Base types and system queries: strings, buffers, lists, result texts,
// settings and runtime values, the store launcher, controls.
#include "osp/App.h"
#include "osp/Base.h"
#include "osp/System.h"
#include "osp/Ui.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <string>

using namespace Osp::Base;

namespace {

// The 256-byte buffer cuts a longer string at a whole character, as ToUtf8 does below.
std::string Utf8(const String& s)
{
    char buffer[256];
    s.ToUtf8(buffer, sizeof(buffer));
    return buffer;
}

TEST(String, Utf8RoundTrip)
{
    String s("Qu\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
    // 'Q','u','é',' ','日','本',' ', and one surrogate pair
    EXPECT_EQ(s.GetLength(), 9);
    EXPECT_EQ(s.GetPointer()[2], u'\u00E9');
    EXPECT_EQ(s.GetPointer()[4], u'\u65E5');
    EXPECT_EQ(s.GetPointer()[7], 0xD83D);
    EXPECT_EQ(s.GetPointer()[8], 0xDE00);
    // The terminator follows the ninth UTF-16 unit, so GetLength counts code units rather than
    // characters.
    EXPECT_EQ(s.GetPointer()[9], 0);
    EXPECT_EQ(Utf8(s), "Qu\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
}

TEST(String, MalformedUtf8BecomesReplacementCharacters)
{
    // The literal is split so that the hex escape \xFF cannot absorb the following 'b'. The stray
    // byte and the truncated trailing lead byte each become one replacement unit, giving 4 units.
    String s("a\xFF" "b\xC3");
    ASSERT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s.GetPointer()[1], 0xFFFD);
    EXPECT_EQ(s.GetPointer()[2], u'b');
    EXPECT_EQ(s.GetPointer()[3], 0xFFFD);
    // An overlong two-byte form is rejected rather than decoded to its short equivalent.
    String overlong("\xC0\xAF");
    EXPECT_EQ(overlong.GetPointer()[0], 0xFFFD);
}

TEST(String, EmptyAndNull)
{
    String a;
    // Null pointers of either character type give the same empty string as the default
    // constructor.
    String b((const char*)nullptr);
    String c((const char16_t*)nullptr);
    EXPECT_EQ(a.GetLength(), 0);
    // Even an empty string hands out a pointer to a terminator.
    EXPECT_NE(a.GetPointer(), nullptr);
    EXPECT_EQ(a.GetPointer()[0], 0);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(b == c);
    EXPECT_EQ(Utf8(a), "");
}

TEST(String, CopyAppendEquals)
{
    String a(u"Silent");
    String b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.Append(String("Mode")), E_SUCCESS);
    EXPECT_EQ(Utf8(b), "SilentMode");
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    // Self-assignment must keep the content intact.
    a = a;
    EXPECT_EQ(Utf8(a), "SilentMode");
    EXPECT_FALSE(String("abc") == String("abd"));
    // A strict prefix is not equal.
    EXPECT_FALSE(String("abc") == String("ab"));
}

TEST(String, ToUtf8TruncatesAtWholeCharacters)
{
    String s("ab\xE6\x97\xA5");
    char out[5];
    EXPECT_EQ(s.ToUtf8(out, sizeof(out)), 2); // the 3-byte character does not fit with the terminator
    EXPECT_STREQ(out, "ab");
    char big[6];
    // Two ASCII bytes plus the 3-byte character make 5 bytes, and the terminator fills the sixth
    // exactly.
    EXPECT_EQ(s.ToUtf8(big, sizeof(big)), 5);
    EXPECT_EQ(s.ToUtf8(nullptr, 10), 0);
    char one[1] = { 'x' };
    // A one-byte buffer holds only the terminator: nothing is counted, but the old byte is
    // overwritten.
    EXPECT_EQ(s.ToUtf8(one, 1), 0);
    EXPECT_EQ(one[0], '\0');
}

TEST(ByteBuffer, PositionLimitFlipClear)
{
    ByteBuffer b;
    // Every operation before Construct reports E_INVALID_STATE.
    EXPECT_EQ(b.SetArray((const uint8_t*)"x", 0, 1), E_INVALID_STATE);
    ASSERT_EQ(b.Construct(8), E_SUCCESS);
    EXPECT_EQ(b.Construct(8), E_INVALID_STATE);
    EXPECT_EQ(b.GetCapacity(), 8);
    EXPECT_EQ(b.GetLimit(), 8);
    EXPECT_EQ(b.GetPosition(), 0);
    const uint8_t data[] = { 1, 2, 3, 4, 5, 6 };
    // Copies data[1..4] (2, 3, 4, 5) at position 0 and advances the position to 4.
    EXPECT_EQ(b.SetArray(data, 1, 4), E_SUCCESS);
    EXPECT_EQ(b.GetPosition(), 4);
    EXPECT_EQ(b.GetPointer()[0], 2);
    EXPECT_EQ(b.GetPointer()[3], 5);
    // Position 4 plus 5 bytes exceeds the limit 8.
    EXPECT_EQ(b.SetArray(data, 0, 5), E_OUT_OF_RANGE);
    EXPECT_EQ(b.SetArray(data, -1, 1), E_INVALID_ARG);
    // Flip makes the old position (4) the limit and rewinds to 0.
    b.Flip();
    EXPECT_EQ(b.GetLimit(), 4);
    EXPECT_EQ(b.GetPosition(), 0);
    // The position may equal the limit but not pass it.
    EXPECT_EQ(b.SetPosition(5), E_OUT_OF_RANGE);
    EXPECT_EQ(b.SetPosition(4), E_SUCCESS);
    // The limit may not exceed the capacity of 8.
    EXPECT_EQ(b.SetLimit(9), E_OUT_OF_RANGE);
    EXPECT_EQ(b.SetLimit(2), E_SUCCESS);
    // Lowering the limit below the position pulls the position down to it.
    EXPECT_EQ(b.GetPosition(), 2);
    b.Clear();
    EXPECT_EQ(b.GetLimit(), 8);
    EXPECT_EQ(b.GetPosition(), 0);
    ByteBuffer bad;
    EXPECT_EQ(bad.Construct(-1), E_INVALID_ARG);
}

struct Counted : Object {
    explicit Counted(int* live) : live(live) { ++*live; }
    ~Counted() override { --*live; }
    int* live;
};

TEST(ArrayList, AddGetRemoveAll)
{
    int live = 0;
    Collection::ArrayList list;
    ASSERT_EQ(list.Construct(2), E_SUCCESS);
    // The initial capacity of 2 grows as needed to hold all 25 entries.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(list.Add(*new Counted(&live)), E_SUCCESS);
    EXPECT_EQ(list.GetCount(), 25);
    EXPECT_NE(list.GetAt(24), nullptr);
    EXPECT_EQ(list.GetAt(25), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(live, 25);
    // With true, RemoveAll deletes the elements, and each Counted destructor takes `live` back
    // down to 0.
    list.RemoveAll(true);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(live, 0);

    Counted keep(&live);
    list.Add(keep);
    // With false, only the references are dropped, which a stack object such as `keep` needs.
    list.RemoveAll(false);
    EXPECT_EQ(live, 1);
}

TEST(Result, Texts)
{
    EXPECT_STREQ(GetErrorMessage(E_SUCCESS), "E_SUCCESS");
    EXPECT_STREQ(GetErrorMessage(E_INIT_FAILED), "E_INIT_FAILED");
    EXPECT_STREQ(GetErrorMessage(E_OBJ_NOT_FOUND), "E_OBJ_NOT_FOUND");
    // A code outside the table reads as "E_UNKNOWN".
    EXPECT_STREQ(GetErrorMessage(0x8000FFFF), "E_UNKNOWN");
    EXPECT_TRUE(IsFailed(E_OUT_OF_RANGE));
    EXPECT_FALSE(IsFailed(E_SUCCESS));
}

TEST(System, SettingsAndRuntimeValues)
{
    // The hooks are reset so that silent mode and charging start false whatever earlier tests set.
    Platform::ResetTestHooks();
    bool value = true;
    EXPECT_EQ(Osp::System::SettingInfo::GetValue(String("SilentMode"), value), E_SUCCESS);
    EXPECT_FALSE(value);
    EXPECT_EQ(Osp::System::RuntimeInfo::GetValue(String("IsCharging"), value), E_SUCCESS);
    EXPECT_FALSE(value);
    Platform::SetSilentMode(true);
    Platform::SetCharging(true);
    EXPECT_EQ(Osp::System::SettingInfo::GetValue(String("SilentMode"), value), E_SUCCESS);
    EXPECT_TRUE(value);
    value = false;
    EXPECT_EQ(Osp::System::RuntimeInfo::GetValue(String("IsCharging"), value), E_SUCCESS);
    EXPECT_TRUE(value);
    EXPECT_EQ(Osp::System::SettingInfo::GetValue(String("Volume"), value), E_OBJ_NOT_FOUND);
    // Keys are matched case-sensitively.
    EXPECT_EQ(Osp::System::SettingInfo::GetValue(String("silentmode"), value), E_OBJ_NOT_FOUND);
    EXPECT_EQ(Osp::System::RuntimeInfo::GetValue(String("BatteryLevel"), value), E_OBJ_NOT_FOUND);
    long long memory = 0;
    EXPECT_EQ(Osp::System::RuntimeInfo::GetValue(String("AvailableMemory"), memory), E_SUCCESS);
    // The reported free memory is a fixed 256 MiB.
    EXPECT_EQ(memory, 256LL * 1024 * 1024);
    // Asking for a key with a value of the wrong type gives E_INVALID_ARG, both ways round.
    EXPECT_EQ(Osp::System::RuntimeInfo::GetValue(String("AvailableMemory"), value), E_INVALID_ARG);
    EXPECT_EQ(Osp::System::RuntimeInfo::GetValue(String("IsCharging"), memory), E_INVALID_ARG);
    // The reset restores the defaults, as the next query shows, so later tests are unaffected.
    Platform::ResetTestHooks();
    EXPECT_EQ(Osp::System::SettingInfo::GetValue(String("SilentMode"), value), E_SUCCESS);
    EXPECT_FALSE(value);
    EXPECT_EQ(Osp::System::PowerManager::KeepScreenOnState(true, false), E_SUCCESS);
}

TEST(AppManager, TheStoreDoesNotExistHere)
{
    std::vector<std::string>* lines = new std::vector<std::string>();
    // A static pointer lets a captureless lambda, convertible to a plain function pointer, reach
    // the vector.
    static std::vector<std::string>* s_lines;
    s_lines = lines;
    Platform::SetLogSink([](const char* line) { s_lines->push_back(line); });
    Osp::Base::result r = Osp::App::AppManager::LaunchApplication(String("store.app"), String("PRODUCT-42"));
    // The sink is detached before any ASSERT can leave the test.
    Platform::SetLogSink(nullptr);
    EXPECT_TRUE(IsFailed(r));
    ASSERT_EQ(lines->size(), 1u);
    // The single log line names the product id and says there is no store.
    EXPECT_NE((*lines)[0].find("PRODUCT-42"), std::string::npos);
    EXPECT_NE((*lines)[0].find("no store"), std::string::npos);
    delete lines;
}

// A listener that ignores every report; only its identity matters to the Control test.
struct NullTouch : Osp::Ui::ITouchEventListener {
    void OnTouchDoublePressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusIn(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusOut(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchLongPressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchMoved(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchPressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchReleased(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
};

TEST(Control, ListenersAreKeptOnceAndRemoved)
{
    Osp::Ui::Controls::Frame frame;
    NullTouch a, b, c, d, e;
    frame.AddTouchEventListener(a);
    // A listener added twice is kept once.
    frame.AddTouchEventListener(a);
    EXPECT_EQ(frame.GetTouchListenerCount(), 1);
    frame.AddTouchEventListener(b);
    frame.AddTouchEventListener(c);
    frame.AddTouchEventListener(d);
    frame.AddTouchEventListener(e); // full: ignored
    // The list holds at most four listeners.
    EXPECT_EQ(frame.GetTouchListenerCount(), 4);
    frame.RemoveTouchEventListener(b);
    EXPECT_EQ(frame.GetTouchListenerCount(), 3);
    // Removing b shifts c and d down and keeps their order.
    EXPECT_EQ(frame.GetTouchListener(0), &a);
    EXPECT_EQ(frame.GetTouchListener(1), &c);
    EXPECT_EQ(frame.GetTouchListener(2), &d);
    frame.SetOrientation(Osp::Ui::ORIENTATION_PORTRAIT);
    EXPECT_EQ(frame.GetOrientation(), Osp::Ui::ORIENTATION_PORTRAIT);
    Osp::Ui::Touch touch;
    EXPECT_EQ(touch.SetMultipointEnabled(frame, true), E_SUCCESS);
    // The static query reflects the last SetMultipointEnabled call.
    EXPECT_TRUE(Osp::Ui::Touch::IsMultipointEnabled());
}

} // namespace
