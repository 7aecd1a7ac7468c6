// The volume sliders: where a touch starts a drag, what a drag sends, what it never taps.
#include "MenuTestSupport.h"

#include "Sound/SoundManager.h"
#include "menu/GS_OptionsSounds.h"
#include "menu/GS_Slider.h"
#include "osp/Ui.h"
#include "src/Quorvans_Delmar.h"

#include <filesystem>

using namespace menutest;

namespace {

class SoundsProbe : public Probe<GS_OptionsSounds> {
public:
    using Probe<GS_OptionsSounds>::Probe;
    using GS_OptionsSounds::TouchDown;
    using GS_OptionsSounds::TouchDrag;
    using GS_OptionsSounds::TouchUp;
};

class SoundOptions : public MenuTest {
protected:
    SoundsProbe* Open()
    {
        SoundsProbe* menu = new SoundsProbe(false);
        game->PushState(menu);
        for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
        return menu;
    }
};

} // namespace

TEST_F(SoundOptions, ATouchStartsADragOnlyOnTheTrackGrownByTheKnob)
{
    struct Case {
        int x, y;
        bool hit;
        int percent;
    } cases[] = {
        {230 - KNOB_W / 2 + 1, 96, true, 0},   // just left of the track
        {230 - KNOB_W / 2, 96, false, 0},      // the edge itself is outside
        {230 + 90, 96, true, 50},
        {410 + KNOB_W / 2 - 1, 96, true, 100}, // just right of the track
        {410 + KNOB_W / 2, 96, false, 0},
        {300, 96 - KNOB_H + 1, true, 38},
        {300, 96 + KNOB_H, false, 0},
    };
    for (const Case& c : cases) {
        GS_Slider slider(230, 96, 0, 100, 0, 180);
        EXPECT_EQ(slider.Start(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(slider.m_percent, c.percent) << c.x << "," << c.y;
    }
}

TEST_F(SoundOptions, DraggingPastTheEndsKeepsTheValueInRange)
{
    GS_Slider slider(230, 96, 0, 100, 40, 180);
    EXPECT_EQ(slider.m_percent, 40);
    EXPECT_FALSE(slider.Update(300, 96)) << "inactive";
    EXPECT_EQ(slider.m_percent, 40);
    ASSERT_TRUE(slider.Start(300, 96));
    slider.Update(-50, 0);
    EXPECT_EQ(slider.m_percent, 0);
    slider.Update(900, 0);
    EXPECT_EQ(slider.m_percent, 100);
}

TEST_F(SoundOptions, TheEffectsSliderSetsTheVolumeWhileDraggingAndNeverTaps)
{
    SoundsProbe* menu = Open();
    u8 voice = game->sound_voiceActive;
    menu->TouchDown(230, 146);
    EXPECT_EQ(menu->Slider(1)->m_percent, 0);
    EXPECT_TRUE(menu->Slider(1)->IsActive());
    menu->TouchDrag(230 + 45, 150);
    EXPECT_EQ(game->sound_fx, 25);
    EXPECT_EQ(game->pSoundManager->m_nSoundVolume, 25);
    // Released over the voice item: no tap.
    RectEntry* item = menu->FindRect(SOUNDS_ITEM_VOICE);
    menu->TouchDrag(item->x1 + 10, item->y1 + 10);
    menu->TouchUp();
    EXPECT_EQ(game->sound_voiceActive, voice);
    EXPECT_FALSE(menu->Slider(1)->IsActive());
    // A tap on the item switches the voice-over.
    menu->TouchDown(item->x1 + 10, item->y1 + 10);
    menu->TouchUp();
    EXPECT_NE(game->sound_voiceActive, voice);
    // Back writes the volumes to the profile file.
    Frame(0x80);
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dirs.Host("/Home/options.sav")));
}

// A touch that starts on the voice item and is dragged across the effects
// slider is the list's drag: no knob moves and no volume changes, and released
// back on the item it is the item's tap.
TEST_F(SoundOptions, ADragThatStartsOffTheSlidersMovesNoKnob)
{
    SoundsProbe* menu = Open();
    const u8 voice = game->sound_voiceActive;
    const int fx = game->sound_fx, percent = menu->Slider(1)->m_percent;
    const int volume = game->pSoundManager->m_nSoundVolume;
    RectEntry* item = menu->FindRect(SOUNDS_ITEM_VOICE);
    ASSERT_NE(item, nullptr);
    menu->TouchDown(item->x1 + 10, item->y1 + 10);
    EXPECT_FALSE(menu->Slider(1)->IsActive());
    menu->TouchDrag(230 + 45, 146);
    menu->TouchDrag(230 + 90, 146);
    EXPECT_EQ(menu->Slider(1)->m_percent, percent);
    EXPECT_EQ(game->sound_fx, fx);
    EXPECT_EQ(game->pSoundManager->m_nSoundVolume, volume);
    menu->TouchDrag(item->x1 + 10, item->y1 + 10);
    menu->TouchUp();
    EXPECT_NE(game->sound_voiceActive, voice);
}

TEST_F(SoundOptions, TheMasterKnobFollowsTheSideKeys)
{
    game->pSoundManager->SetMasterVolume(60);
    SoundsProbe* menu = Open();
    EXPECT_EQ(menu->Slider(0)->m_percent, 60);
    // The side keys reach the application shell, as on the phone.
    Quorvans_Delmar shell;
    Osp::Ui::Control source;
    const struct {
        Osp::Ui::KeyCode key;
        int percent;
    } presses[] = {{Osp::Ui::KEY_SIDE_UP, 70}, {Osp::Ui::KEY_SIDE_DOWN, 60}, {Osp::Ui::KEY_SIDE_DOWN, 50}};
    for (const auto& p : presses) {
        shell.OnKeyPressed(source, p.key);
        Frame();
        EXPECT_EQ(menu->Slider(0)->m_percent, p.percent);
        EXPECT_EQ(game->pSoundManager->m_nMasterVolume, p.percent);
    }
}

TEST_F(SoundOptions, AtFullVolumeTheRightCapMovesOneSegmentFurther)
{
    auto capX = [](int percent) {
        GS_Slider slider(230, 96, 0, 100, percent, 180);
        g_lib3DGL->ClearQuads();
        slider.Render();
        std::vector<spritetest::Quad> caps = QuadsOfSize(CAP_W, SEGMENT_H);
        EXPECT_EQ(caps.size(), 2u);
        return caps.empty() ? 0 : caps.back().x;
    };
    int count = 180 / SEGMENT_W + 1;
    EXPECT_EQ(capX(0), 230 + SEGMENT_W * count - SEGMENT_W / 2);
    EXPECT_EQ(capX(99), 230 + SEGMENT_W * count - SEGMENT_W / 2);
    EXPECT_EQ(capX(100), 230 + SEGMENT_W * (count + 1) - SEGMENT_W / 2);
    // At half: filled segments, the knob's place left out, then empty ones.
    GS_Slider slider(230, 96, 0, 100, 50, 180);
    g_lib3DGL->ClearQuads();
    slider.Render();
    EXPECT_EQ(QuadsOfSize(SEGMENT_W, SEGMENT_H).size(), (size_t)(count - 1));
    std::vector<spritetest::Quad> knob = QuadsOfSize(KNOB_W, KNOB_H);
    ASSERT_EQ(knob.size(), 1u);
    EXPECT_EQ(knob[0].x, 230 + 90 - KNOB_W / 2);
}

TEST_F(SoundOptions, TheSlidersWithoutARangeRunFromZeroToAHundredAtRest)
{
    struct Case {
        const char* what;
        GS_Slider slider;
        int x, y, len;
    } cases[] = {
        {"at the origin, 200 long", GS_Slider(), 0, 0, 200},
        {"placed, of a given length", GS_Slider(100, 150, 120), 100, 150, 120},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        GS_Slider& slider = c.slider;
        EXPECT_EQ(slider.m_x, c.x);
        EXPECT_EQ(slider.m_y, c.y);
        EXPECT_EQ(slider.m_len, c.len);
        EXPECT_EQ(slider.m_min, 0);
        EXPECT_EQ(slider.m_max, 100);
        EXPECT_EQ(slider.m_cur, 0);
        EXPECT_EQ(slider.m_percent, 0);
        EXPECT_FALSE(slider.IsActive());
        // At rest: every segment empty but the first, which the knob covers at
        // the track's start, and the right cap after them.
        const int count = c.len / SEGMENT_W + 1;
        g_lib3DGL->ClearQuads();
        slider.Render();
        EXPECT_EQ(QuadsOfSize(SEGMENT_W, SEGMENT_H).size(), (size_t)(count - 1));
        std::vector<spritetest::Quad> knob = QuadsOfSize(KNOB_W, KNOB_H);
        ASSERT_EQ(knob.size(), 1u);
        EXPECT_EQ(knob[0].x, c.x - KNOB_W / 2);
        EXPECT_EQ(knob[0].y, c.y - KNOB_H / 2);
        // A touch in the middle of the track takes the knob to half.
        ASSERT_TRUE(slider.Start(c.x + c.len / 2, c.y));
        EXPECT_EQ(slider.m_percent, 50);
        g_lib3DGL->ClearQuads();
        slider.Render();
        knob = QuadsOfSize(KNOB_W, KNOB_H);
        ASSERT_EQ(knob.size(), 1u);
        EXPECT_EQ(knob[0].x, c.x + c.len / 2 - KNOB_W / 2);
    }
}
