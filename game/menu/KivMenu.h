// The game state that hosts the cross-promotion library: it starts the library in
// the game's language, forwards finger 0 to it once per frame, lets it draw the
// whole screen in portrait, draws a loading text while the library shuts down, and
// pops itself when the library reports that it has finished.
#pragma once
#include "menu/gxMainMenu.h"

// Dots after the loading text (0..2) and the frame of the small loading animation.
extern int m_nDotsCounter;
extern int Kiv_Counter;

class KivMenu : public gxMainMenu {
public:
    // Library language numbers (0 English, 1 Japanese, 2 German, 3 French, 4 Italian,
    // 5 Spanish) of the game's languages 0..5; any other gives English.
    static int LibraryLanguage(int gameLanguage);
    // The main menu calls it while creating itself: nothing to prepare.
    static void initKiv() {}

    KivMenu();

    bool isKindOf(int kind) override { return kind == STATE_KIND_CROSS_PROMO; }
    void Update() override;
    void Render() override;
    void Resume() override {}

    int touchFlashInitTime;
    int touchFlashCurrentTime;
};
