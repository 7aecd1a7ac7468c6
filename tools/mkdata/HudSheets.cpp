#include "HudSheets.h"

#include "FontSheet.h"
#include "HudMarks.h"
#include "Lettering.h"
#include "SheetBuilder.h"

namespace mkdata {
namespace {

const Rgba kButtonFill{30, 28, 26, 190};
const Rgba kButtonLit{90, 80, 60, 220};

// An action button: 70 x 70 (the size of its touch rectangle), centred on the
// point it is drawn at, in its normal and pressed pictures.
void ActionButton(SheetBuilder& b, Mark mark, Rgba colour)
{
    for (bool pressed : {false, true})
        b.AddPicture(70, 70, ButtonPainter(mark, colour, pressed), -35, -35);
}

const Rgba kJump{90, 180, 240, 255}, kSword{240, 220, 120, 255}, kAction{220, 120, 90, 255},
    kBlock{140, 200, 240, 255}, kInteract{140, 220, 120, 255};

// Pixels of the weapon choice's panel above its point, where its title stands.
const int kPanelTitleBand = 16;
// Pixels of a weapon choice entry's box below its rectangle, under its label.
const int kEntryLabelFoot = 8;
// The weapons by their index: daggers, crossbow, sword, bomb, smoke bomb, none.
const Mark kWeaponMarks[6] = {Mark::Daggers, Mark::Crossbow, Mark::Sword, Mark::Bomb, Mark::Smoke, Mark::Fist};
const Rgba kWeaponColours[6] = {{200, 200, 215, 255}, {150, 210, 110, 255}, {240, 220, 120, 255},
                                {150, 150, 160, 255}, {230, 150, 70, 255},  {190, 190, 220, 255}};

// The health bar's frame (drawn over the bar): on the left the pause button
// inside the pause rectangle (0, 0, 50, 40), on the right a tray under the life
// slots (x 36 + 22 i, y 11), below the bar's band (y 0 to 7) so that it shows.
void PaintBarFrame(Canvas& c, int x, int y, int w, int)
{
    c.Box(x + 1, y + 1, 32, 32, 7, 2, kGold, {30, 28, 26, 210});
    PaintMark(c, x + 17, y + 17, 9, Mark::Pause, kGoldLight);
    c.Box(x + 33, y + 8, w - 33, 16, 5, 2, kGold, {30, 20, 16, 170});
}

// The upgrades button, drawn from (430, 11): a ring round the orb count that the
// HUD writes centred on (447, 28), its face wide enough for the most orbs the
// profile holds (65535, five digits of font 4) and clear of the skill-tree
// button left of it.
void AddUpgradesButton(SheetBuilder& b, bool lit)
{
    const int centre = 17, radius = 27, size = 2 * radius + 1;
    b.AddPicture(size, size, [lit](Canvas& c, int x, int y, int w, int h) {
        const int cx = x + w / 2, cy = y + h / 2;
        c.Disc(cx, cy, radius, lit ? kButtonLit : kButtonFill);
        c.Ring(cx, cy, radius, 2, lit ? kGoldLight : kGold);
        c.Ring(cx, cy, radius - 2, 1, lit ? Rgba{190, 230, 255, 255} : Rgba{120, 200, 255, 255});
    }, centre - radius, centre - radius);
}

} // namespace

// The in-game sheet: the stick (0 base, 1 knob), the action buttons (centred on
// their anchor, 70x70, each frame followed by its pressed twin: 3 jump, 5 sword, 7
// no weapon, 9 action, 11 block, 13 spare; 48 to 80 the weapon and interaction
// pictures of buttons 1 and 4), the health bar (15 frame, 16 a life slot, 17 a
// lost one, 18 the bar), weapon buttons (19 to 30, 56x56 at their top left),
// the weapon choice's panel (32) and entries (33 to 44), upgrades (45, 81) and
// skill tree (46, 47), and the pickpocketing's pause button (82).
std::vector<uint8_t> HudSheet()
{
    SheetBuilder b(512);
    b.AddPicture(100, 100, [](Canvas& c, int x, int y, int w, int h) {
        c.Disc(x + w / 2, y + h / 2, 48, {20, 20, 24, 120});
        c.Ring(x + w / 2, y + h / 2, 48, 3, kGold);
    }, -50, -50);
    b.AddPicture(40, 40, IconPainter({200, 170, 90, 230}), -20, -20);
    b.AddPicture(70, 70, ButtonPainter(Mark::Star, kJump, false), -35, -35); // 2 (spare)
    ActionButton(b, Mark::Jump, kJump);       // 3, 4
    ActionButton(b, Mark::Sword, kSword);     // 5, 6
    ActionButton(b, Mark::Fist, kAction);     // 7, 8
    ActionButton(b, Mark::Kick, kAction);     // 9, 10
    ActionButton(b, Mark::Shield, kBlock);    // 11, 12
    ActionButton(b, Mark::Star, kInteract);   // 13, 14
    b.AddPicture(180, 34, PaintBarFrame);     // 15
    for (Rgba slot : {Rgba{80, 200, 90, 255}, Rgba{210, 50, 40, 255}}) // 16, 17
        b.AddPicture(20, 8, BoxPainter(kGoldLight, slot, 2, 1));
    b.AddPicture(200, 7, [](Canvas& c, int x, int y, int w, int h) { // 18
        c.VerticalGradient(x, y, w, h, {150, 240, 140, 255}, {40, 150, 50, 255});
    });
    for (int f = 19; f <= 30; ++f)
        b.AddPicture(56, 56, ButtonPainter(kWeaponMarks[(f - 19) / 2], kWeaponColours[(f - 19) / 2], (f - 19) % 2));
    b.AddPicture(24, 24, IconPainter({180, 180, 180, 255}), -12, -12); // 31 (spare)
    // The dark panel over the frozen scene, the full screen's width: centred by
    // its 480x280 below its point, it holds the weapon choice's six 104x104
    // entries (three to a row 113 px apart from (73, 34)). Its box reaches 16 px
    // above the point, so that the title, whose top lies halfway between the
    // screen's top and the point, stands inside it.
    b.AddPicture(480, 280 + kPanelTitleBand, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x + 6, y, w - 12, h, 12, 3, kGold, {24, 18, 14, 235});
    }, 0, -kPanelTitleBand);
    // The choice's sixth entry takes the weapon held before: a back arrow. An
    // entry's label is written up from its rectangle's foot (104 px down): the box
    // reaches below it, into the 9 px between the rows.
    for (int f = 33; f <= 44; ++f) {
        const int entry = (f - 33) / 2;
        const bool pressed = (f - 33) % 2;
        const Mark mark = entry < 5 ? kWeaponMarks[entry] : Mark::Previous;
        b.AddPicture(104, 104 + kEntryLabelFoot, [=](Canvas& c, int x, int y, int w, int h) {
            c.Box(x, y, w, h, 12, 3, pressed ? kGoldLight : kGold, pressed ? kButtonLit : kButtonFill);
            PaintMark(c, x + w / 2, y + 42, 26, mark, kWeaponColours[entry]);
        });
    }
    // Upgrades (45, lit 81) at (430, 11) and the skill tree (46, 47) at (373, 10),
    // on their 56x56 touch rectangles from (424, 0) and (368, 0).
    AddUpgradesButton(b, false); // 45
    b.AddPicture(46, 46, ButtonPainter(Mark::SkillTree, {230, 190, 255, 255}, false)); // 46
    b.AddPicture(46, 46, ButtonPainter(Mark::SkillTree, {230, 190, 255, 255}, true));  // 47
    // 48 to 80: the pictures of button 1's weapons (54 daggers, 56 crossbow, 60
    // bomb, 62 smoke bomb) and of button 4's interactions (48 kick, 52 any other,
    // 66 supply box, 69 pickpocket, 71 interrogation, 73 hook, 75 stealth kill, 77
    // crate, 79 push), each followed by its pressed twin.
    struct Picture {
        int frame;
        Mark mark;
        Rgba colour;
    };
    const Picture pictures[] = {
        {48, Mark::Kick, kInteract},          {52, Mark::Hand, kInteract},          {54, Mark::Daggers, kWeaponColours[0]},
        {56, Mark::Crossbow, kWeaponColours[1]}, {60, Mark::Bomb, kWeaponColours[3]}, {62, Mark::Smoke, kWeaponColours[4]},
        {66, Mark::SupplyBox, kInteract},     {69, Mark::Bag, kInteract},           {71, Mark::Speech, kInteract},
        {73, Mark::Hook, kInteract},          {75, Mark::Dagger, kInteract},        {77, Mark::Crate, kInteract},
        {79, Mark::Push, kInteract},
    };
    for (int f = 48; f <= 80; ++f) {
        Mark mark = Mark::Hand; // a frame no situation names
        Rgba colour = kInteract;
        bool pressed = false;
        for (const Picture& p : pictures)
            if (f == p.frame || f == p.frame + 1) {
                mark = p.mark;
                colour = p.colour;
                pressed = f == p.frame + 1;
            }
        b.AddPicture(70, 70, ButtonPainter(mark, colour, pressed), -35, -35);
    }
    AddUpgradesButton(b, true); // 81
    // 82: the pickpocketing's pause button, drawn at (0, 18).
    b.AddPicture(40, 40, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 6, 2, kGold, {30, 28, 26, 200});
        PaintMark(c, x + w / 2, y + h / 2, 11, Mark::Pause, kGoldLight);
    });
    return b.Build();
}

// The in-game marks (slot 30): the crossbow's reticles and aiming dots (0 to 11,
// small icons) and the boss prompts over a special enemy's head, each followed by
// its bobbing twin: 14 the kick button's picture (strike now with the second
// attack key), 16 the sword button's (parry or strike with the first).
std::vector<uint8_t> InterfaceMarks()
{
    SheetBuilder b(128);
    for (int f = 0; f < 14; ++f)
        b.AddPicture(24, 24, IconPainter({90, 230, 200, 255}), -12, -12);
    for (bool bob : {false, true})
        b.AddPicture(44, 44, ButtonPainter(Mark::Kick, kAction, bob), -22, -22);
    for (bool bob : {false, true})
        b.AddPicture(44, 44, ButtonPainter(Mark::Sword, kSword, bob), -22, -22);
    return b.Build();
}

// The bar over a fighting NPC's head: frame 0 full to frame 21 empty, 44 x 7,
// centred above the point it is drawn at.
std::vector<uint8_t> NpcHealthBar()
{
    SheetBuilder b(256);
    const int frames = 22, w = 44, h = 7;
    for (int f = 0; f < frames; ++f) {
        const int filled = (w - 4) * (frames - 1 - f) / (frames - 1);
        b.AddPicture(w, h, [filled](Canvas& c, int x, int y, int w, int h) {
            c.Box(x, y, w, h, 2, 1, {20, 16, 14, 255}, {60, 20, 18, 220});
            c.VerticalGradient(x + 2, y + 2, filled, h - 4, {250, 120, 100, 255}, {200, 40, 30, 255});
        }, -w / 2, -h - 1);
    }
    return b.Build();
}

// A speaker face for the mission messages: a head and shoulders in an upright
// frame, the mouth open in every other frame so that a talking face can
// alternate; the hair and clothes tell the speakers apart.
std::vector<uint8_t> SpeakerFace(Rgba hair, Rgba clothes)
{
    SheetBuilder b(256);
    for (int f = 0; f < 10; ++f) {
        const bool open = f % 2 == 1;
        b.AddPicture(kSpeakerFaceW, kSpeakerFaceH, [open, hair, clothes](Canvas& c, int x, int y, int w, int h) {
            c.Box(x, y, w, h, 12, 2, kGold, {40, 52, 70, 255});
            c.Box(x + 5, y + 56, w - 10, h - 58, 12, 1, clothes, clothes); // shoulders
            c.Disc(x + 33, y + 34, 19, {224, 182, 140, 255});              // head
            c.Fill(x + 14, y + 12, 39, 10, hair);
            c.Disc(x + 25, y + 33, 2, {30, 30, 40, 255});
            c.Disc(x + 41, y + 33, 2, {30, 30, 40, 255});
            c.Fill(x + 27, y + 44, 13, open ? 5 : 2, {120, 50, 50, 255});
        });
    }
    return b.Build();
}

namespace {
// The words of the skip label, by language (English, German, French, Italian,
// Spanish, Japanese).
const char* const kSkipWords[6] = {"Skip", "Weiter", "Passer", "Salta", "Saltar", "スキップ"};
} // namespace

// The message box sheet: the box (0) across the screen, as tall as a speaker's
// face and its margin (the game scales the face to the box's height less 5), so
// that a face is drawn at its own size and the box, standing at the top of the
// screen in play, ends above the interaction button (y 90); three lines of the
// message font fit beside the face. The skip arrow (1, spare 2, pressed 3) placed
// by its top left corner; and the skip label of each language (4 to 9), a button
// hanging from the top right corner it is drawn at, which the movie's skip
// rectangle (400, 30, 80 x 50) and the tutorial's close test enclose.
std::vector<uint8_t> MessageBoxSheet()
{
    SheetBuilder b(512);
    b.AddPicture(480, kSpeakerFaceH + kMessageFaceMargin, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 10, 3, kGold, {14, 26, 44, 235});
        c.Box(x + 5, y + 5, w - 10, h - 10, 7, 1, {120, 100, 60, 200}, {0, 0, 0, 0});
    });
    // The skip arrow, drawn 4 px above the box's foot: its ink ends higher, clear
    // of the line inside the box's edge.
    for (int f = 1; f <= 3; ++f)
        b.AddPicture(24, 16, [f](Canvas& c, int x, int y, int w, int h) {
            const Rgba ink = f == 3 ? kWhite : kGoldLight;
            c.Arrow(x + 2, y + 1, 10, 10, 1, ink);
            c.Arrow(x + 12, y + 1, 10, 10, 1, ink);
        });
    for (int language = 0; language < 6; ++language)
        b.AddPicture(76, 40, [language](Canvas& c, int x, int y, int w, int h) {
            c.Box(x, y, w, h, 9, 2, kGold, {30, 28, 26, 225});
            const std::string font = language == 5 ? datakit::JapaneseFontPath() : "";
            PaintLettering(c, x + 2, y + 3, w - 4, 20, kSkipWords[language], 14, kWhite, {255, 240, 200, 255}, font);
            c.Arrow(x + w / 2 - 12, y + 25, 10, 10, 1, kGoldLight);
            c.Arrow(x + w / 2 + 1, y + 25, 10, 10, 1, kGoldLight);
        }, -78, 2);
    return b.Build();
}

} // namespace mkdata
