// Dialogue messages (a text box with a speaker's face sliding in, the voice line
// of the text and a skip arrow) and the one-time tutorial prompts that hold the
// play until the player performs the action they teach.
#include "Actors/CActorDummy.h"
#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"

namespace {

// Shows dialogue messages and runs the one-time tutorial prompts. Message_Set fills one of two
// lines, each with a text, a face and a side, and starts the face just off screen. Message_Paint,
// called once per frame while a message shows, counts the skip and display timers, draws the box,
// slides the face in, wraps the text and turns a touch or key into a skip. StartTutorial records a
// prompt's bit in the profile's m_nTutorialFlags so it shows only once, and UpdateTutorial checks
// each frame for the action that ends the prompt. m_isMessageActive is 1 while a message shows, -1
// just after Message_Deactivate, and 0 when none.
enum {
    SPRITE_SLOT_FIRST_FACE = 44,
    SPRITE_SLOT_MESSAGE_BOX = 75,
    FRAME_BOX = 0,
    FRAME_ARROW = 1,
    FRAME_ARROW_PRESSED = 3,
    MESSAGE_FONT = 5,
    FACE_W_DEFAULT = 67,
    FACE_H_DEFAULT = 78,
    FACE_SLIDE = 13,
    SCREEN_W = 480,
    SCREEN_H = 320,
    BOX_ALPHA = 144,
    TEXT_MARGIN = 468,
    TEXT_INSET = 4,
    TEXT_ANCHOR = 17,
    SKIP_COUNT_MAX = 61,
    SKIPPABLE_AFTER = 25, // frames: skippable from the 26th
    FIRST_MESSAGE_SKIPPABLE = 25,
    NO_KICK_FRAMES = 5,
    SND_MENU_BUTTON = 105,
    ONCE_ONLY_MESSAGE = 32777,
    TUTORIAL_MIN_FRAMES = 16,
    INTERACTION_ICON_TUTORIAL = 20,
    TUTORIAL_FACE = 10,
    STR_TUTORIAL_LIFE_ORB = 157,
    STR_TUTORIAL_POWER_ORB = 158,
    STR_TUTORIAL_BEAM = 156,
    WEAPON_CROSSBOW = 1,
};

// Tutorial prompt bits.
enum {
    TUT_LIFE_ORB = 1,
    TUT_POWER_ORB = 2,
    TUT_SWORD = 4,
    TUT_SHOWN_ONLY = 8,
    TUT_BLOCK_STEP1 = 16,
    TUT_CROSSBOW = 32,
    TUT_CROSSBOW_AIM = 64,
    TUT_BLOCK = 128,
    TUT_BLOCK_STEP2 = 256,
    TUT_COUNTER = 512,
    TUT_INTERACT = 1024,
    TUT_ANY_KEY = 2048,
    TUT_SMOKE_BOMB = 4096,
    TUT_DAGGERS = 8192,
    TUT_SKILL_TREE = 16384,
    TUT_BEAM = 65536, // the balance wavers on a beam
};

// The first string id of each mission's dialogue, level x 4 + mission: the voice
// line of a message is its string id minus this.
const u16 level_start_string[56] = {
    2048,  0,     0,     0,     3072,  4096,  5120,  6144,  7168,  8192,  9216,  0,     10240, 11264,
    12288, 13312, 14336, 15360, 16384, 0,     17408, 18432, 19456, 0,     20480, 21504, 22528, 0,
    23552, 24576, 25600, 0,     26624, 27648, 28672, 29696, 30720, 31744, 32768, 33792, 34816, 35840,
    36864, 0,     37888, 38912, 39936, 0,     40960, 41984, 43008, 0,     44032, 0,     0,     0,
};

// Requests of the message shown once per program run.
int L09_M03_10_messagePlayed = 0;

// A face id that has a sprite slot, or -1.
int CheckedFace(int face)
{
    // A face whose sprite slot would fall past NUM_SPRITE_SLOTS becomes -1, which means no face.
    return face >= 0 && face + SPRITE_SLOT_FIRST_FACE < NUM_SPRITE_SLOTS ? face : -1;
}

Sprite* SpriteAt(cGame* game, int slot)
{
    return game && game->pSprites && slot >= 0 && slot < NUM_SPRITE_SLOTS ? game->pSprites[slot] : nullptr;
}

// The face sprite of a face id, when the game loaded it as a message face.
Sprite* FaceSprite(cGame* game, int face)
{
    // A face is found only if its slot is one of the game's m_MsgFaceSpriteID entries; otherwise
    // callers use default sizes or draw no face.
    if (!game || face < 0)
        return nullptr;
    const int slot = face + SPRITE_SLOT_FIRST_FACE;
    for (s16 id : game->m_MsgFaceSpriteID)
        if (id == slot)
            return SpriteAt(game, slot);
    return nullptr;
}

// True when any of the four touch points is down inside the rectangle, edges included.
bool AnyTouchIn(int x0, int y0, int x1, int y1)
{
    for (int t = 0; t < 4; ++t) {
        if (!CTouchPad::IsPadTouched(t))
            continue;
        const int x = CTouchPad::GetX(t), y = CTouchPad::GetY(t);
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
            return true;
    }
    return false;
}

} // namespace

// Plays the voice line of string `stringID` and then shows its text. A `stringID` of -1 shows
// m_tempMessageString with no voice.
void Level::Message_Set(int stringID, bool faceOnLeft, int messageFace, bool bAllowDialog)
{
    const u16* text = m_tempMessageString;
    if (stringID != -1) {
        // Only the low 16 bits name the string.
        stringID &= 0xFFFF;
        text = getString(stringID);
    }
    // The first request for ONCE_ONLY_MESSAGE counts 0 to 1 and shows it; every later request in
    // the run returns here.
    if (stringID == ONCE_ONLY_MESSAGE && L09_M03_10_messagePlayed++ > 0)
        return;
    // The no-voice flag holds for one message only: it is cleared here, and this message stays
    // silent.
    if (pGame && pGame->no_VoiceSound_inCombat) {
        pGame->no_VoiceSound_inCombat = false;
    } else if (stringID != -1 && pGame && pSoundManager) {
        const int level = pGame->nCurrentLevel, mission = pGame->nCurrentMission;
        if (level >= 0 && mission >= 0 && mission < 4 && level * 4 + mission < 56)
            pSoundManager->PlayVoice(level, mission, stringID - level_start_string[level * 4 + mission]);
    }
    // The text form keeps a null text as "no text" rather than the scratch text.
    static unsigned short s_empty[1] = {0};
    Message_Set(text ? const_cast<unsigned short*>(text) : s_empty, faceOnLeft, messageFace, bAllowDialog);
}

void Level::Message_Set(unsigned short* message, bool faceOnLeft, int messageFace, bool bAllowDialog)
{
    const u16* text = message ? message : m_tempMessageString;
    messageFace = CheckedFace(messageFace);
    m_isMessageActive = 1;
    m_messageTimer = 0;
    m_skipMessageTimer = 0;
    m_skipMessage = 0;
    m_bMsgSkippable = 0;
    m_bHasPressedSkipButton = 0;

    int line = 0;
    if (bAllowDialog) {
        m_nMsgString[0] = m_nMsgString[1] = nullptr;
        if (m_nMsgFaceID[0] >= 0 && m_nMsgFaceID[0] != messageFace)
            line = 1;
    } else {
        m_nMsgFaceID[1] = -1;
        if (pGame) {
            for (s16& id : pGame->m_MsgFaceSpriteID)
                id = -1;
            if (messageFace >= 0)
                pGame->m_MsgFaceSpriteID[0] = (s16)(messageFace + SPRITE_SLOT_FIRST_FACE);
        }
    }
    m_nMsgString[line] = text;

    // A new face, or a change of line, starts the face just off screen on its side, so that
    // Message_Paint slides it in.
    if ((m_nMsgFaceID[line] != messageFace || m_lastMessageIdx != line) && messageFace != -1) {
        if (faceOnLeft) {
            Sprite* face = FaceSprite(pGame, messageFace);
            int w = face ? face->getModuleW(0) : FACE_W_DEFAULT;
            Sprite* box = SpriteAt(pGame, SPRITE_SLOT_MESSAGE_BOX);
            if (IsCutscenePlaying() && box) {
                int bw, bh;
                box->ComputeFrameWH(FRAME_BOX, bw, bh);
                const int fh = face ? face->getModuleH(0) : FACE_H_DEFAULT;
                if (fh > 0)
                    w = w * (bh - 5) / fh;
            }
            m_currentFacePosX = -w;
        } else {
            m_currentFacePosX = SCREEN_W;
        }
        m_lastMessageIdx = line;
    }
    m_nMsgFaceID[line] = (s8)messageFace;
    m_bMsgOnLeft[line] = faceOnLeft;
}

void Level::Message_Deactivate()
{
    if (m_isMessageActive <= 0)
        return;
    // -1 lets Cutscene_Paint draw one more frame, after which the state becomes 0.
    m_isMessageActive = -1;
    m_messageTimer = 0;
    if (pGame)
        pGame->m_bMustSwitchPalettes = 1;
    if (pSoundManager)
        pSoundManager->StopVoice();
}

// Paints while a message is active or has just closed. The closed state is cleared first, so the
// following frame paints nothing.
void Level::Cutscene_Paint()
{
    const int was = m_isMessageActive;
    if (was < 0)
        m_isMessageActive = 0;
    if (was != 0)
        Message_Paint(false);
}

void Level::Message_Paint(bool isVideoCutscene)
{
    const bool cutscene = IsCutscenePlaying();

    // 1. Skip timing.
    if (m_skipMessageTimer <= SKIP_COUNT_MAX)
        ++m_skipMessageTimer;
    // Outside cutscenes a message becomes skippable from its 26th painted frame; the first message
    // becomes skippable at the 25th, in cutscenes too.
    if (m_skipMessageTimer > SKIPPABLE_AFTER && !cutscene)
        m_bMsgSkippable = 1;
    if (m_bIsFirstMessage && m_skipMessageTimer >= FIRST_MESSAGE_SKIPPABLE) {
        m_bMsgSkippable = 1;
        m_bIsFirstMessage = 0;
    }

    // 2. A requested skip; during the death sequence it restarts the mission.
    if (m_skipMessage) {
        const int state = m_pHero ? m_pHero->getState() : -1;
        if ((state == ZabrinState::DEAD || state == ZabrinState::FAILURE) && m_pHero->GetCharacter())
            m_pHero->GetCharacter()->m_timer = 0;
        else
            m_messageTimer = 1;
    }

    // 3. Display time; the voice line may hold the message open. In a cutscene
    // the line still heard does: the cutscene waits for it to end, and closing
    // the message would cut it short.
    if (m_messageTimer != 0 && --m_messageTimer == 0) {
        const bool voice = pSoundManager
            && (pSoundManager->isVoicePlaying(-1) || (cutscene && pSoundManager->isCurrentVoiceSounding()));
        if (voice && (cutscene || !m_bHasPressedSkipButton)) {
            m_messageTimer = 1;
        } else {
            Message_Deactivate();
            m_isMessageActive = 0;
        }
    }

    // 4. Layout.
    Sprite* box = SpriteAt(pGame, SPRITE_SLOT_MESSAGE_BOX);
    int boxW = 0, boxH = 0, arrowW = 0, arrowH = 0;
    if (box) {
        box->ComputeFrameWH(FRAME_BOX, boxW, boxH);
        if (!isVideoCutscene)
            box->ComputeFrameWH(FRAME_ARROW, arrowW, arrowH);
    }
    // In cutscenes the box sits on the bottom edge of the screen; otherwise it sits at the top.
    const int y = cutscene || isVideoCutscene ? SCREEN_H - boxH : 0;

    // 6. A touch on the box presses it.
    const bool touched = AnyTouchIn(1, y, SCREEN_W - 1, y + boxH - 1);

    // 5. The lines.
    for (int line = 0; line < 2; ++line) {
        const int faceId = m_nMsgFaceID[line];
        const u16* text = m_nMsgString[line];
        if (faceId < 0 || !text)
            continue;
        const bool left = m_bMsgOnLeft[line] != 0;
        if (box) {
            box->SetAlpha(!cutscene && !isVideoCutscene ? BOX_ALPHA : 0xFF);
            box->PaintFrame(FRAME_BOX, 0, y, 0);
            box->SetAlpha(0xFF);
        }
        int faceW = 0;
        Sprite* face = FaceSprite(pGame, faceId);
        if (face && face->getModuleW(0) > 1 && face->getModuleH(0) > 1) {
            const int w0 = face->getModuleW(0), h0 = face->getModuleH(0);
            float scale = 1.0f;
            // Outside cutscenes the face is scaled to the box height less 5. A 78-high face in a
            // 44-high box gets scale 0.5 and slides 6 pixels a frame.
            if (!cutscene && boxH > 5)
                scale = (float)(boxH - 5) / (float)h0;
            faceW = (int)(w0 * scale);
            const int faceH = (int)(h0 * scale);
            const int slide = (int)((float)FACE_SLIDE * scale);
            // The face slides toward the edge on its side and stops flush with it.
            if (left)
                m_currentFacePosX = m_currentFacePosX + slide < 0 ? m_currentFacePosX + slide : 0;
            else
                m_currentFacePosX = m_currentFacePosX - slide > SCREEN_W - faceW ? m_currentFacePosX - slide
                                                                                 : SCREEN_W - faceW;
            face->PaintModule(0, m_currentFacePosX, y + boxH - faceH - 1, w0, h0, left ? SPRITE_FLIP_X : 0, scale,
                              scale);
        }
        // The text is centred in the space beside the face and shifted left by half the arrow.
        // With a left face 33 wide and an arrow 20 wide: (33 + 480) / 2 - 10 = 246.
        const int textX = (left ? (faceW + SCREEN_W) / 2 : (SCREEN_W - faceW) / 2) - arrowW / 2;
        // The room beside the face, up to the arrow (or the box's edge without one);
        // the lines keep clear of its right end by an inset of their own.
        const int room = TEXT_MARGIN - faceW - arrowW;
        if (Sprite* font = pGame ? pGame->getFont(MESSAGE_FONT) : nullptr)
            font->DrawWrappedPage(text, textX - TEXT_INSET / 2, y + boxH / 2 + 1, room - TEXT_INSET, TEXT_ANCHOR);
        // The arrow shows only once the message is skippable, and never over a video cutscene.
        if (box && m_bMsgSkippable && !isVideoCutscene)
            box->PaintFrame(touched ? FRAME_ARROW_PRESSED : FRAME_ARROW, textX + room / 2, y + boxH - arrowH - 4, 0);
    }

    // 7. Skip input.
    if (!m_bMsgSkippable || !pGame)
        return;
    // A touch on the box is fed in as a SELECT press and release.
    if (touched) {
        pGame->KeyPressed(Key_SELECT);
        pGame->KeyReleased(Key_SELECT);
    }
    // Keys skip only outside cutscenes, and a skip holds off the hero's kick for NO_KICK_FRAMES.
    if ((pGame->_keysPressed & (Key_SELECT | Key_DS_A)) && !cutscene) {
        m_bHasPressedSkipButton = 1;
        m_skipMessage = 1;
        if (m_pHero)
            m_pHero->SetDontKickTimer(NO_KICK_FRAMES);
        if (touched && pSoundManager)
            pSoundManager->playSound(SND_MENU_BUTTON, 0);
    }
}

// Shows tutorial prompt `tutorial` unless its bit is already in the profile's flags or a
// prerequisite is missing. The crossbow prompt needs a crossbow use, the aim prompt needs the
// crossbow prompt shown, and the block prompt needs TUT_SHOWN_ONLY shown.
void Level::StartTutorial(int tutorial)
{
    CPlayerProfile* profile = pGame ? pGame->m_pPlayerProfile : nullptr;
    if (!profile)
        return;
    u32& shown = profile->m_nTutorialFlags;
    const u32 request = (u32)tutorial;
    if ((shown & request) == request)
        return;
    if (request == TUT_CROSSBOW && m_pHero && m_pHero->GetWeaponNumUses(WEAPON_CROSSBOW) == 0)
        return;
    if (request == TUT_CROSSBOW_AIM && !(shown & TUT_CROSSBOW))
        return;
    if (request == TUT_BLOCK && !(shown & TUT_SHOWN_ONLY))
        return;
    int bit = tutorial;
    if (request & TUT_COUNTER) {
        // The counter prompt comes at the third block after the block prompt.
        if (!(shown & TUT_BLOCK))
            return;
        // The first two calls after the block prompt only set the step bits and return; the third
        // shows the counter prompt.
        if (!(shown & TUT_BLOCK_STEP1)) {
            shown |= TUT_BLOCK_STEP1;
            return;
        }
        if (!(shown & TUT_BLOCK_STEP2)) {
            shown |= TUT_BLOCK_STEP2;
            return;
        }
        bit = TUT_COUNTER;
    }
    switch (bit) {
    case TUT_LIFE_ORB: case TUT_POWER_ORB: case TUT_SWORD: case TUT_SHOWN_ONLY: case TUT_CROSSBOW:
    case TUT_CROSSBOW_AIM: case TUT_BLOCK: case TUT_COUNTER: case TUT_INTERACT: case TUT_ANY_KEY:
    case TUT_SMOKE_BOMB: case TUT_DAGGERS: case TUT_SKILL_TREE: case TUT_BEAM:
        break;
    default:
        // No text, end rule or close button exists for other bits: ignored.
        return;
    }

    // The bit is recorded before the prompt is set up, so an orb prompt outside level 1 is marked
    // as shown without ever showing.
    shown |= (u32)bit;
    m_nTutorialActive = bit;
    m_nTutorialCnt = 0;
    // A touch that holds the virtual joystick is let go, and all key zones are released at the
    // end.
    if (CInputJoystick* stick = pGame->m_pInputJoystick)
        if (stick->HasTouchAssigned())
            stick->ReleaseJoystick(stick->GetTouchId());

    switch (bit) {
    case TUT_LIFE_ORB:
    case TUT_POWER_ORB:
        if (pGame->nCurrentLevel == 1) {
            Message_Set(bit == TUT_LIFE_ORB ? STR_TUTORIAL_LIFE_ORB : STR_TUTORIAL_POWER_ORB, true, TUTORIAL_FACE, false);
            if (m_pGameCamera)
                m_pGameCamera->SetState(CGameCamera::CAM_TUTORIAL_ZOOM_IN);
        } else {
            m_nTutorialActive = 0;
        }
        break;
    case TUT_SWORD: case TUT_CROSSBOW: case TUT_BLOCK: case TUT_COUNTER: case TUT_ANY_KEY: case TUT_SMOKE_BOMB:
    case TUT_SKILL_TREE:
        if (m_pGameCamera)
            m_pGameCamera->SetState(CGameCamera::CAM_TUTORIAL_ZOOM_IN);
        pGame->m_NeedsMinimapUpdate = 1;
        break;
    case TUT_CROSSBOW_AIM:
    case TUT_INTERACT:
    case TUT_DAGGERS:
        pGame->m_NeedsMinimapUpdate = 1;
        break;
    case TUT_SHOWN_ONLY:
        m_nTutorialActive = 0;
        break;
    case TUT_BEAM:
        Message_Set(STR_TUTORIAL_BEAM, true, TUTORIAL_FACE, false);
        // The beam prompt is the only one shown as a timed message; it closes after
        // MESSAGE_DEFAULT_FRAMES.
        m_messageTimer = MESSAGE_DEFAULT_FRAMES;
        break;
    }
    releaseAllKeyZones();
}

// Runs once per frame while a prompt is active. Returns true only on the frame that a prompt with
// an end rule is ended by its action, and the camera then goes back to normal.
bool Level::UpdateTutorial()
{
    ++m_nTutorialCnt;
    const int bit = m_nTutorialActive;
    // Every prompt except the beam one keeps the death camera updating.
    if (bit != TUT_BEAM && m_pGameCamera)
        m_pGameCamera->UpdateDeathCamera(1);
    const int pressed = pGame ? pGame->_keysPressed : 0;
    const int held = pGame ? pGame->_keysCurrent : 0;
    const bool touched = CTouchPad::IsPadTouched();
    // The block and counter prompts can end only from the 17th update on.
    const bool waited = m_nTutorialCnt > TUTORIAL_MIN_FRAMES;

    bool ends;
    switch (bit) {
    case TUT_LIFE_ORB:
    case TUT_POWER_ORB:
        // The orb prompts end when their message closes. The power orb prompt then chains to the
        // skill tree prompt, which nothing in this switch ends.
        if (m_isMessageActive == 1)
            return false;
        m_nTutorialActive = 0;
        if (m_pGameCamera)
            m_pGameCamera->SetState(CGameCamera::CAM_NORMAL);
        if (bit == TUT_POWER_ORB)
            StartTutorial(TUT_SKILL_TREE);
        return false;
    case TUT_BEAM:
        if (pressed || touched)
            m_nTutorialActive = 0;
        return false;
    case TUT_SWORD: ends = (pressed & (Key_DS_Y | KEY_TOGGLE_SWORD)) != 0; break;
    case TUT_CROSSBOW: ends = (pressed & KEY_TOGGLE_CROSSBOW) != 0; break;
    case TUT_CROSSBOW_AIM:
    case TUT_ANY_KEY: ends = pressed || touched; break;
    case TUT_BLOCK: ends = (held & Key_DS_BLOCK) && waited; break;
    case TUT_COUNTER: ends = (pressed & (Key_DS_X | Key_DS_Y)) && waited; break;
    case TUT_INTERACT:
        SetInteraction(INTERACTION_ICON_TUTORIAL);
        ends = (pressed & Key_DS_A) != 0;
        break;
    case TUT_SMOKE_BOMB: ends = (pressed & KEY_TOGGLE_SMOKE_BOMB) != 0; break;
    case TUT_DAGGERS: ends = (pressed & Key_DS_Y) != 0; break;
    case TUT_SKILL_TREE: ends = false; break;
    default: ends = true; break; // no end rule: do not hold the play
    }
    if (!ends)
        return false;
    m_nTutorialActive = 0;
    if (m_pGameCamera)
        m_pGameCamera->SetState(CGameCamera::CAM_NORMAL);
    return true;
}
