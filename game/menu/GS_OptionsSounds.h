// The three volumes (master, effects, music) on sliders and the voice-over switch.
// Volumes reach the sound manager while the finger drags and the profile file when
// the screen is left.
#pragma once
#include "menu/GS_Slider.h"
#include "menu/gxMainMenu.h"

enum {
    SOUNDS_ITEM_VOICE = 1043,
    SOUNDS_LABEL_VOICE_OFF = 1044,
    SOUNDS_SLIDER_COUNT = 3,
};

class GS_OptionsSounds : public gxMainMenu {
public:
    explicit GS_OptionsSounds(bool bFromIngame);
    // Opened from the pause menu, stops the title music this screen started.
    ~GS_OptionsSounds() override;

    int Create() override;
    void Resume() override;
    void Render() override;
    void DoAction(int id, int flags) override;
    void OnMouseAction(int rectId) override { ListMouseAction(rectId); }
    void OnBack() override;
    void ProcessOnMouseButtonDown() override;
    void ProcessOnMouseDrag() override;
    void ProcessOnMouseButtonUp() override;

    GS_Slider* Slider(int i) { return i >= 0 && i < SOUNDS_SLIDER_COUNT ? sliders[i] : nullptr; }

protected:
    // The touch handlers at a position (finger 0's in the game).
    void TouchDown(int x, int y);
    void TouchDrag(int x, int y);
    void TouchUp();
    void PaintPanel();

    bool slider_active;
    GS_Slider* sliders[SOUNDS_SLIDER_COUNT];
    bool m_bFromIngame;
};
