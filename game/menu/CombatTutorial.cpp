/*
 * Shows the combat-tutorial movies one at a time. The constructor sets how many selections the
 * arrows can reach from the profile's unlocked count. Create adds the touch rectangles and picks
 * the first selection. Each step by key or arrow touch changes m_nCrtSelection and replaces the
 * looping clip through StartMovie. Update keeps the combat music going and swings the arrows back
 * and forth; Render counts down the pressed-button timers and draws the frame, clip, texts, arrows
 * and page number. The exit button leaves, as does the select key between missions: either back to
 * the previous menu or into the next mission's load.
 */
#include "menu/CombatTutorial.h"

#include <cstdio>

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameSprites.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WorldMap.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "Video/VideoClip.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
// Sprite slots and frames, string ids, screen coordinates and frame counts of this screen. Each
// arrow's touch box is ARROW_W by ARROW_H, placed at LEFT_ARROW_X or RIGHT_ARROW_X and at ARROW_Y.
enum {
    SLOT_PAGE_NUMBERS = 23,
    SLOT_FRAME_BACKGROUND = 76,
    FRAME_FRAME_BACKGROUND = 10,
    BAR_W = 112,
    SOUND_COMBAT_MUSIC = 1,
    COMBAT_MUSIC_DISTANCE = 50,
    FRAME_LIMIT_MOVIE = 65,
    FRAME_LIMIT_DEFAULT = 47,
    RECT_CAPACITY = 3,
    ARROW_W = 50,
    ARROW_H = 66,
    ARROW_Y = 90,
    LEFT_ARROW_X = 70,
    RIGHT_ARROW_X = 375,
    ARROW_OFFSET_MAX = 10,
    FRAME_EXIT_CONTINUE = 43,
    FRAME_EXIT_BACK = 39,
    FRAME_LEFT_ARROW = 19,
    FRAME_RIGHT_ARROW = 21,
    FRAME_MOVIE_LEFT_EDGE = 61,
    FRAME_MOVIE_RIGHT_EDGE = 62,
    STRING_CONTINUE = 1150,
    STRING_BACK = 1053,
    STRING_TITLE_FIRST = 119,
    STRING_DESCRIPTION_FIRST = 131,
    MOVIE_X = 112,
    MOVIE_Y = 8,
    MOVIE_RIGHT_X = 368,
    PAGE_NUMBER_X = 223,
    PAGE_NUMBER_Y = 174,
    DESCRIPTION_Y = 260,
    DESCRIPTION_W = 290,
    TITLE_Y_TOP = 13,
    PRESSED_FRAMES = 2,
    STEP_FRAMES = 3,
};

// Selection i shows movie files[i].
const int files[COMBAT_MOVIE_COUNT] = {0, 1, 5, 8, 9, 2, 6, 10, 11, 3, 4, 7};

// Inclusive on all four edges: with x1 = 70 and x2 = 120, both x = 70 and x = 120 count as inside.
bool Inside(int x, int y, int x1, int y1, int x2, int y2)
{
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}
} // namespace

// Raises the frame limit while the movies play; the destructor restores the default. Without a
// profile m_availableMovies stays 1, so only selection 0 can be reached.
CombatTutorial::CombatTutorial(unsigned char startLevelLoadOnExit, int brightness)
    : gxMenu(0), m_pClip(nullptr), m_leftButtonPressedTimer(0), m_rightButtonPressedTimer(0),
      m_exitButtonPressedTimer(0), m_startLevelLoadOnExit(startLevelLoadOnExit), m_availableMovies(1),
      m_hardcodedShown(1), m_nBrightness(brightness), x_arrow_offset(0), x_arrow_direction(1)
{
    pGame->m_frameLimit = FRAME_LIMIT_MOVIE;
    if (CPlayerProfile* profile = pGame->m_pPlayerProfile) {
        profile->RefreshLastUnlockedCombatMovie();
        int last = profile->m_lastUnlockedCombatMovie;
        // The profile's count is clamped to the table; movie 0 is always there.
        if (last < 0)
            last = 0;
        else if (last >= COMBAT_MOVIE_COUNT)
            last = COMBAT_MOVIE_COUNT - 1;
        // A last unlocked movie of 4 gives 5 reachable selections, 0..4. A stored -3 gives 1 and a
        // stored 20 gives 12, so the count always lies in 1..12.
        m_availableMovies = static_cast<u8>(last + 1);
    }
    // Marks the background and page-number sprites as needed before refreshSprites, because Render
    // paints both of them.
    pGame->nSpriteNeeded[SLOT_SCREEN_BACKGROUND] = 1;
    pGame->nSpriteNeeded[SLOT_PAGE_NUMBERS] = 1;
    pGame->refreshSprites();
}

CombatTutorial::~CombatTutorial()
{
    // Puts back the default frame limit that the constructor raised and releases the last clip
    // StartMovie created.
    pGame->m_frameLimit = FRAME_LIMIT_DEFAULT;
    delete m_pClip;
}

int CombatTutorial::MovieAt(int selection)
{
    // Maps a selection through files, so selection 2 shows movie 5. A negative selection or one of
    // 12 or more gives -1, which Render checks before it looks up the title and description
    // strings.
    return selection >= 0 && selection < COMBAT_MOVIE_COUNT ? files[selection] : -1;
}

void CombatTutorial::MoviePath(int movie, char* out, int size)
{
    // Writes the movie number as two decimal digits: movie 5 gives /Res/t05.mv and movie 11 gives
    // /Res/t11.mv.
    snprintf(out, size, "/Res/t%d%d.mv", movie / 10, movie % 10);
}

int CombatTutorial::Create()
{
    // Three rectangles: the two arrows and the exit. Each failure returns its own negative code
    // and leaves the rectangles already added in place.
    if (!CreateRects(RECT_CAPACITY))
        return -1;
    if (!AddRectangle(COMBAT_RECT_PREVIOUS, LEFT_ARROW_X, ARROW_Y, ARROW_W, ARROW_H))
        return -2;
    if (!AddRectangle(COMBAT_RECT_NEXT, RIGHT_ARROW_X, ARROW_Y, ARROW_W, ARROW_H))
        return -3;
    x_arrow_offset = 0;
    // The exit rectangle takes the size of its button frame on the menu sheet: width rc[2] - rc[0]
    // and height rc[3] - rc[1].
    int rc[4];
    if (m_startLevelLoadOnExit) {
        MenuFrameRect(SLOT_MENU_SHEET, FRAME_EXIT_CONTINUE, rc);
        int w = rc[2] - rc[0], h = rc[3] - rc[1];
        // Continue sits at the bottom right of the screen, with its right edge at x 460 and its
        // bottom at y 320.
        if (!AddRectangle(COMBAT_RECT_EXIT, 460 - w, 320 - h, w, h))
            return -4;
        // Between missions the viewer opens on the newest unlocked movie: with 5 available, that
        // is selection 4.
        m_nCrtSelection = m_availableMovies - 1;
        // After the very first unlock the viewer opens on the first movie.
        if (m_nCrtSelection == 1) {
            m_nCrtSelection = 0;
            m_hardcodedShown = 0;
        }
    } else {
        MenuFrameRect(SLOT_MENU_SHEET, FRAME_EXIT_BACK, rc);
        int w = rc[2] - rc[0], h = rc[3] - rc[1];
        // Back sits at the bottom left of the screen, at x 20 with its bottom at y 320.
        if (!AddRectangle(COMBAT_RECT_EXIT, 20, 320 - h, w, h))
            return -4;
        m_nCrtSelection = 0;
    }
    // The title music stops here; Update starts the combat music on its first pass.
    if (pGame->pSoundManager)
        pGame->pSoundManager->stopSound(SOUND_TITLE_MUSIC, 0);
    x_arrow_offset = 0;
    x_arrow_direction = 1;
    // StartMovie reads m_nCrtSelection, so it must come after the selection is chosen above.
    StartMovie();
    Render();
    return 0;
}

int CombatTutorial::StartMovie()
{
    // Deleting first means each selection change holds at most one clip; the new clip loops until
    // the next change or the destructor.
    delete m_pClip;
    m_pClip = new VideoClip();
    if (!m_pClip)
        return -1;
    char path[32];
    // The 32-byte buffer holds the longest path, "/Res/t11.mv", which is 11 characters plus its
    // terminator.
    MoviePath(MovieAt(m_nCrtSelection), path, sizeof(path));
    if (m_pClip->Open(path, VideoClip::FLAG_LOOP) < 0)
        return -2;
    m_pClip->Play();
    return 0;
}

// Steps back one movie and wraps from 0 to the last unlocked one: with 5 available, 0 becomes 4.
// It also sets the left timer, which Render counts down.
void CombatTutorial::OnMenuUp()
{
    MenuPlayClick();
    m_leftButtonPressedTimer = STEP_FRAMES;
    m_nCrtSelection = m_nCrtSelection == 0 ? m_availableMovies - 1 : m_nCrtSelection - 1;
    m_hardcodedShown = 1;
    StartMovie();
}

void CombatTutorial::OnMenuDown()
{
    MenuPlayClick();
    m_rightButtonPressedTimer = STEP_FRAMES;
    // Wraps from the last unlocked movie back to 0: with 5 available, 4 becomes 0.
    // m_availableMovies is at least 1 from the constructor, so the modulo never divides by zero.
    m_nCrtSelection = (m_nCrtSelection + 1) % m_availableMovies;
    m_hardcodedShown = 1;
    StartMovie();
}

// Arrow touches do not wrap, unlike the keys in OnMenuUp and OnMenuDown: the left arrow does
// nothing on the first movie and the right arrow does nothing on the last.
void CombatTutorial::OnMouseAction(int rectId)
{
    if (rectId == COMBAT_RECT_PREVIOUS) {
        if (m_nCrtSelection != 0)
            OnMenuUp();
    } else if (rectId == COMBAT_RECT_NEXT) {
        if (m_nCrtSelection != m_availableMovies - 1)
            OnMenuDown();
    } else if (rectId == COMBAT_RECT_EXIT) {
        OnBack();
    }
}

void CombatTutorial::OnBack()
{
    // Stops the combat music that Update keeps restarting, before either way out.
    if (pGame->pSoundManager)
        pGame->pSoundManager->stopSound(SOUND_COMBAT_MUSIC, 0);
    if (m_startLevelLoadOnExit)
        StartNextMission();
    else
        gxMenu::OnBack();
}

void CombatTutorial::StartNextMission()
{
    // Without a level there is no next level or mission to read, so nothing happens and the viewer
    // stays open.
    Level* level = pGame->pLevel;
    if (!level)
        return;
    // No fade and no resource cache; a level with a travel animation shows it first.
    if (pGame->StartLevelLoad(level->m_nextLevel, level->m_nextMission))
        pGame->ChangeState(new GS_LoadLevel(false, 0, false, true));
    else
        pGame->ChangeState(new GS_WorldMap());
}

void CombatTutorial::Update()
{
    // Set again on every update, so the level's flag stays true for as long as the viewer runs.
    if (Level* level = pGame->pLevel)
        level->m_needsCombatAmbiance = true;
    // Restarts the combat music whenever it has stopped, so it plays on in a loop.
    if (pGame->pSoundManager && !pGame->pSoundManager->isPlaying(SOUND_COMBAT_MUSIC))
        pGame->pSoundManager->playSound1D(SOUND_COMBAT_MUSIC, COMBAT_MUSIC_DISTANCE);
    // Between missions the select key leaves at once, which skips the arrow animation and
    // gxMenu::Update for this step.
    if (m_startLevelLoadOnExit && (pGame->_keysPressed & Key_DS_A)) {
        StartNextMission();
        return;
    }
    // Bounces the offset between 0 and 10 by one per update: 9 becomes 10, the next step gives 11,
    // which is clamped back to 10 with the direction flipped, and then 9 follows.
    x_arrow_offset += x_arrow_direction;
    if (x_arrow_offset > ARROW_OFFSET_MAX) {
        x_arrow_offset = ARROW_OFFSET_MAX;
        x_arrow_direction = -1;
    } else if (x_arrow_offset < 0) {
        x_arrow_offset = 0;
        x_arrow_direction = 1;
    }
    gxMenu::Update();
}

void CombatTutorial::Render()
{
    // last is the highest reachable selection; the touch checks and arrow drawing below ignore any
    // arrow that would point before 0 or past last.
    int last = m_availableMovies - 1;
    RectEntry* exit = FindRect(COMBAT_RECT_EXIT);
    // A touch only sets the timer of a button it lies over and that can be used; the action itself
    // comes through OnMouseAction.
    if (CTouchPad::IsPadTouched()) {
        int x = CTouchPad::GetX(0), y = CTouchPad::GetY(0);
        if (Inside(x, y, LEFT_ARROW_X, ARROW_Y, LEFT_ARROW_X + ARROW_W, ARROW_Y + ARROW_H) && m_nCrtSelection > 0)
            m_leftButtonPressedTimer = PRESSED_FRAMES;
        if (Inside(x, y, RIGHT_ARROW_X, ARROW_Y, RIGHT_ARROW_X + ARROW_W, ARROW_Y + ARROW_H) && m_nCrtSelection < last)
            m_rightButtonPressedTimer = PRESSED_FRAMES;
        if (exit && Inside(x, y, exit->x1, exit->y1, exit->x2, exit->y2))
            m_exitButtonPressedTimer = PRESSED_FRAMES;
    }
    // All three timers drop by one per render and stop at 0, before anything is drawn. A touch's 2
    // is still nonzero when this render draws, and a key step's 3 lasts two renders.
    u8* timers[] = {&m_leftButtonPressedTimer, &m_rightButtonPressedTimer, &m_exitButtonPressedTimer};
    for (u8* timer : timers)
        if (*timer)
            --*timer;

    // Painted back to front: the backgrounds, the exit button, the black bars and clip, the texts,
    // the arrows, the page number, and last the screen frame on top.
    MenuPaintFrame(SLOT_FRAME_BACKGROUND, FRAME_FRAME_BACKGROUND, 0, 0);
    MenuPaintFrame(SLOT_SCREEN_BACKGROUND, 0, 0, 0);

    if (exit) {
        // The pressed look is the frame that follows the button's normal frame.
        int frame = m_startLevelLoadOnExit ? FRAME_EXIT_CONTINUE : FRAME_EXIT_BACK;
        if (m_exitButtonPressedTimer)
            ++frame;
        // Continue is painted at its rectangle's right edge and back at its left edge, both at y
        // 320. The label is centred on the frame's rc, shifted 6 pixels toward the screen's middle
        // and 2 pixels up.
        int x = m_startLevelLoadOnExit ? exit->x2 : exit->x1;
        MenuPaintFrame(SLOT_MENU_SHEET, frame, x, 320);
        int rc[4];
        MenuFrameRect(SLOT_MENU_SHEET, frame, rc);
        int cx = x + (rc[0] + rc[2]) / 2 + (m_startLevelLoadOnExit ? -6 : 6);
        int cy = 320 + (rc[1] + rc[3]) / 2 - 2;
        MenuDrawString(FONT_SMALL, GetString(m_startLevelLoadOnExit ? STRING_CONTINUE : STRING_BACK), cx, cy,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }

    if (m_pClip) {
        // Black bars fill the BAR_W-wide strips outside the clip, 0..112 and 368..480, which
        // leaves a 256-pixel gap between them for the clip.
        if (g_lib3DGL) {
            g_lib3DGL->setColor(0xFF000000);
            g_lib3DGL->fillRect(0, MOVIE_Y, BAR_W, VideoClip::SHOWN_HEIGHT);
            g_lib3DGL->fillRect(MOVIE_RIGHT_X, MOVIE_Y, BAR_W, VideoClip::SHOWN_HEIGHT);
            g_lib3DGL->setColor(0xFFFFFFFF);
        }
        m_pClip->Render(MOVIE_X, MOVIE_Y);
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_MOVIE_LEFT_EDGE, MOVIE_X, MOVIE_Y);
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_MOVIE_RIGHT_EDGE, MOVIE_RIGHT_X, MOVIE_Y);
    }

    // Titles and descriptions are indexed by movie, not by selection: selection 2 shows movie 5,
    // which gives strings 124 and 136.
    int movie = MovieAt(m_nCrtSelection);
    if (movie >= 0) {
        MenuDrawString(FONT_ITEM, GetString(STRING_TITLE_FIRST + movie), 240, TITLE_Y_TOP, ANCHOR_HCENTER);
        if (Sprite* font = MenuFont(FONT_SMALL)) {
            // Zero line spacing applies to the description only and is reverted afterwards, so the
            // small font keeps its spacing for other text.
            font->SetLineSpacing(0);
            font->DrawWrappedPage(GetString(STRING_DESCRIPTION_FIRST + movie), 240, DESCRIPTION_Y, DESCRIPTION_W,
                                  ANCHOR_HCENTER | ANCHOR_VCENTER);
            font->RevertLineSpacing();
        }
    }

    // The arrows are hidden at the ends of the range. The offset is halved, so each arrow moves
    // outward by up to 5 pixels.
    if (m_nCrtSelection > 0)
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_LEFT_ARROW, LEFT_ARROW_X - x_arrow_offset / 2, ARROW_Y);
    if (m_nCrtSelection != last)
        MenuPaintFrame(SLOT_MENU_SHEET, FRAME_RIGHT_ARROW, RIGHT_ARROW_X + x_arrow_offset / 2, ARROW_Y);
    // Page-number frames start at 1, so selection 0 paints frame 1.
    MenuPaintFrame(SLOT_PAGE_NUMBERS, m_nCrtSelection + 1, PAGE_NUMBER_X, PAGE_NUMBER_Y);
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    // A negative brightness rises by one per render until it reaches 0.
    if (m_nBrightness < 0)
        ++m_nBrightness;
}
