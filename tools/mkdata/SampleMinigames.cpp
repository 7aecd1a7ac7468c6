#include "SampleMinigames.h"

#include "ByteWriter.h"
#include "Lettering.h"
#include "MinigameWriter.h"
#include "SheetBuilder.h"
#include "SpriteWriter.h"

#include <string>

namespace mkdata {

using namespace datakit;

namespace {

// Where the circles appear on the 480 x 320 screen: frame i of the scene sheet
// holds place i.
const std::vector<std::pair<int, int>> kPlaces = {{120, 110}, {240, 90},  {360, 120},
                                                  {180, 210}, {300, 220}, {240, 160}};
enum { SCENE_FRAMES = 60, TUTORIAL_TIME = 30, CONFIG_TIME = 20, RADIUS = 60, NEXT_AT = 30 };
// The last guided circle lets the end mark in only when it is nearly missed (the
// circles stop there), so that it can be touched at the size it asks for.
enum { LAST_GUIDED_NEXT_AT = 18 };
// The end of the tutorial's guided part.
enum { GUIDED_END = 255 };

// The pickpocketing field's modules: the brush, the key, a coin, the purse, the exit.
enum { M_BRUSH, M_KEY, M_COIN, M_PURSE, M_EXIT };
// The brush: a disc in a square of the size the game draws its texture at, so
// that what the finger shows of the field is what it uncovers.
enum { BRUSH_SQUARE = 64, BRUSH_RADIUS = 26 };
// The purse's inside on the screen, and its mouth at the top right corner, where
// the key leaves it.
enum { PURSE_X = 120, PURSE_Y = 80, PURSE_W = 240, PURSE_H = 180, MOUTH_W = 40, MOUTH_H = 30 };

bool InBrush(int x, int y)
{
    const int dx = 2 * x + 1 - BRUSH_SQUARE, dy = 2 * y + 1 - BRUSH_SQUARE;
    return dx * dx + dy * dy < 4 * BRUSH_RADIUS * BRUSH_RADIUS;
}

PickpocketShape BrushShape()
{
    PickpocketShape s{BRUSH_SQUARE, {}};
    for (int y = 0; y < BRUSH_SQUARE; y++) {
        int first = -1, last = -1;
        for (int x = 0; x < BRUSH_SQUARE; x++)
            if (InBrush(x, y)) {
                first = first < 0 ? x : first;
                last = x;
            }
        s.rows.push_back({first, last});
    }
    return s;
}

// The minigames' result words and the start word of the countdown, by language.
const char* const kWon[] = {"Success", "Geschafft", "Réussi", "Riuscito", "Logrado"};
const char* const kLost[] = {"Failed", "Gescheitert", "Échoué", "Fallito", "Fallido"};
const char* const kGo[] = {"Go!", "Los!", "Partez !", "Via!", "¡Ya!"};
enum { LANGUAGES = 5, RESULT_W = 260, RESULT_H = 70, COUNT_SIZE = 80, GO_W = 140, FRAMES_PER_COUNT = 3 };

SheetBuilder::Painter WordPainter(const std::string& word, int size, Rgba fill)
{
    return [word, size, fill](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 12, 3, kGold, fill);
        PaintLettering(c, x, y, w, h, word, size, kWhite, kGoldLight);
    };
}

// The interrogation's screen pieces (slot 34), drawn at a circle's centre: the
// mark a circle closes on (the size from which it may be touched), a missed and
// a hit circle, the circles' numbers; the time bar's end; the help buttons.
enum {
    UI_MARK = 15, UI_MISSED = 16, UI_HIT = 17, UI_LABEL0 = 17, UI_LABELS = 9, UI_BAR_END = 36, UI_HELP_RESTART = 53,
    UI_HELP_BACK = 54, UI_FRAMES = 55, MARK_RADIUS = 34, DOT_RADIUS = 15, LABEL_SIZE = 24, HELP_BUTTON_W = 100,
    HELP_BUTTON_H = 36
};

PickpocketShape Coloured(PickpocketShape s, std::array<uint8_t, 3> colour)
{
    s.colour = colour;
    return s;
}

} // namespace

std::vector<uint8_t> BuildInterrogationConfigsBar()
{
    // The tutorial: the practice circle, then the guided sequence up to its end mark.
    InterrogationConfigRecord tutorial{TUTORIAL_TIME,
                                       {{1, 0, RADIUS, -1},
                                        {1, 1, RADIUS, NEXT_AT},
                                        {2, 2, RADIUS, LAST_GUIDED_NEXT_AT},
                                        {GUIDED_END, 3, RADIUS, -1}}};
    InterrogationConfigRecord questioning{CONFIG_TIME, {}};
    for (int i = 0; i < (int)kPlaces.size(); ++i)
        questioning.circles.push_back({i + 1, i, RADIUS, i + 1 < (int)kPlaces.size() ? NEXT_AT : -1});
    return BuildInterrogationConfigs({tutorial, questioning});
}

std::vector<uint8_t> BuildInterrogationSheet()
{
    return BuildSpriteStream(InterrogationLayoutSheet(kPlaces, SCENE_FRAMES));
}

std::vector<uint8_t> BuildPickpocketSheet()
{
    const std::vector<PickpocketShape> shapes = {
        BrushShape(), Coloured(RectShape(24, 12), {230, 190, 60}), Coloured(RectShape(16, 16), {200, 200, 215}),
        Coloured(RectShape(PURSE_W, PURSE_H), {120, 78, 44}), Coloured(RectShape(MOUTH_W, MOUTH_H), {235, 215, 160})};
    const int mouthX = PURSE_X + PURSE_W - MOUTH_W - 10, mouthY = PURSE_Y + 10;
    const std::vector<PickpocketRecord> field = {
        {M_PURSE, PURSE_X, PURSE_Y, PickpocketFlags(PICKPOCKET_BAG, 0, 0)},
        {M_KEY, 150, 220, PickpocketFlags(PICKPOCKET_KEY, 1, 0)},
        {M_COIN, 230, 150, PickpocketFlags(PICKPOCKET_OBJECT, 1, 1)},
        {M_EXIT, mouthX, mouthY, PickpocketFlags(PICKPOCKET_EXIT, 0, 0)},
    };
    // Under the field: the purse's leather and its pale mouth.
    const std::vector<PickpocketRecord> scene = {{M_PURSE, PURSE_X, PURSE_Y, 0}, {M_EXIT, mouthX, mouthY, 0}};
    return BuildSpriteStream(PickpocketSheet(shapes, {field}, scene));
}

std::vector<uint8_t> BuildPickpocketBrushTexture()
{
    RgbaImage image;
    image.width = image.height = BRUSH_SQUARE;
    image.pixels.assign((size_t)BRUSH_SQUARE * BRUSH_SQUARE * 4, 0);
    for (int y = 0; y < BRUSH_SQUARE; y++)
        for (int x = 0; x < BRUSH_SQUARE; x++)
            image.pixels[((size_t)y * BRUSH_SQUARE + x) * 4 + 3] = InBrush(x, y) ? 0 : 255;
    ByteWriter record;
    WriteTextureRecord(record, image, TEX_RGBA8888, true);
    return record.data();
}

} // namespace mkdata

namespace mkdata {

std::vector<uint8_t> BuildInterrogationUiSheet()
{
    SheetBuilder b;
    const int markSide = 2 * MARK_RADIUS + 2, dotSide = 2 * DOT_RADIUS + 2;
    const int mark = b.AddModule(markSide, markSide, [](Canvas& c, int x, int y, int, int) {
        c.Ring(x + MARK_RADIUS + 1, y + MARK_RADIUS + 1, MARK_RADIUS, 2, {255, 255, 255, 150});
    });
    const int missed = b.AddModule(dotSide, dotSide, [](Canvas& c, int x, int y, int w, int h) {
        c.Disc(x + w / 2, y + h / 2, DOT_RADIUS, {170, 40, 40, 255});
        c.Line(x + 9, y + 9, x + w - 10, y + h - 10, 3, kWhite);
        c.Line(x + w - 10, y + 9, x + 9, y + h - 10, 3, kWhite);
    });
    const int hit = b.AddModule(dotSide, dotSide, [](Canvas& c, int x, int y, int w, int h) {
        c.Disc(x + w / 2, y + h / 2, DOT_RADIUS, {40, 160, 70, 255});
        c.Ring(x + w / 2, y + h / 2, DOT_RADIUS, 2, kGoldLight);
    });
    std::vector<int> labels;
    for (int n = 1; n <= UI_LABELS; ++n)
        labels.push_back(b.AddModule(LABEL_SIZE, LABEL_SIZE, [n](Canvas& c, int x, int y, int w, int h) {
            PaintLettering(c, x, y, w, h, std::to_string(n), 20, kWhite, kGoldLight);
        }));
    const int barEnd = b.AddModule(8, 10, BoxPainter(kGoldLight, kGold, 2, 1));
    const int restart = b.AddModule(HELP_BUTTON_W, HELP_BUTTON_H, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 8, 2, kGold, kNight);
        c.Arc(x + w / 2, y + h / 2, 11, 3, 40, 320, kGoldLight);
        c.Arrow(x + w / 2 + 6, y + h / 2 - 14, 8, 10, 1, kGoldLight);
    });
    const int back = b.AddModule(HELP_BUTTON_W, HELP_BUTTON_H, [](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, 8, 2, kGold, kNight);
        c.Arrow(x + w / 2 - 12, y + h / 2 - 9, 24, 18, -1, kGoldLight);
    });
    auto centred = [](int module, int side) { return datakit::SpriteFModule{module, -side / 2, -side / 2, 0}; };
    for (int f = 0; f <= UI_FRAMES; ++f) {
        if (f == UI_MARK)
            b.AddFrame({centred(mark, markSide)});
        else if (f == UI_MISSED)
            b.AddFrame({centred(missed, dotSide)});
        else if (f == UI_HIT)
            b.AddFrame({centred(hit, dotSide)});
        else if (f > UI_LABEL0 && f <= UI_LABEL0 + UI_LABELS)
            b.AddFrame({centred(labels[f - UI_LABEL0 - 1], LABEL_SIZE)});
        else if (f == UI_BAR_END)
            b.AddFrame({{barEnd, 0, -2, 0}});
        else if (f == UI_HELP_RESTART)
            b.AddFrame({{restart, -HELP_BUTTON_W - 10, 30, 0}});
        else if (f == UI_HELP_BACK)
            b.AddFrame({{back, 10, 30, 0}});
        else
            b.AddFrame({});
    }
    return b.Build();
}

std::vector<uint8_t> BuildCountdownSheet(int language)
{
    const int l = language >= 0 && language < LANGUAGES ? language : 0;
    SheetBuilder b;
    // The results fill the screen from its corner: the word in the middle.
    const int resultX = (480 - RESULT_W) / 2, resultY = (320 - RESULT_H) / 2;
    b.AddPicture(RESULT_W, RESULT_H, WordPainter(kWon[l], 36, {30, 110, 60, 240}), resultX, resultY);
    b.AddPicture(RESULT_W, RESULT_H, WordPainter(kLost[l], 36, {130, 30, 30, 240}), resultX, resultY);
    // The countdown is drawn at the screen's middle.
    const int counts[3] = {b.AddModule(COUNT_SIZE, COUNT_SIZE, WordPainter("3", 48, kNight)),
                           b.AddModule(COUNT_SIZE, COUNT_SIZE, WordPainter("2", 48, kNight)),
                           b.AddModule(COUNT_SIZE, COUNT_SIZE, WordPainter("1", 48, kNight))};
    for (int m : counts)
        for (int i = 0; i < FRAMES_PER_COUNT; ++i)
            b.AddFrame({{m, -COUNT_SIZE / 2, -COUNT_SIZE / 2, 0}});
    const int go = b.AddModule(GO_W, COUNT_SIZE, WordPainter(kGo[l], 40, {30, 110, 60, 240}));
    for (int i = 0; i < FRAMES_PER_COUNT; ++i)
        b.AddFrame({{go, -GO_W / 2, -COUNT_SIZE / 2, 0}});
    return b.Build();
}

} // namespace mkdata
