// Writers of the minigames' data.
#include "MinigameWriter.h"

#include "BarWriter.h"
#include "ByteWriter.h"

#include <algorithm>

namespace datakit {

namespace {
// The frame-module index of the layout point in each interrogation layout frame; the four
// frame-modules before it are filler.
constexpr int kLayoutModule = 4;
// The number of frames the pickpocketing sheet always has, even when fewer fields are given.
constexpr int kPickpocketFrames = 52;
constexpr int kDrawnModules = 21; // 9, 10, the collide modules 11..18 and 20
// Frames that draw a module of their own instead of a field.
constexpr int kFixedFrames[] = {6, 7, 48, 49, 51};
// The fixed frame that draws a non-empty scene.
constexpr int kSceneFrame = 6;
} // namespace

std::vector<uint8_t> BuildInterrogationConfig(const InterrogationConfigRecord& config)
{
    ByteWriter w;
    w.s32(config.time);
    // A negative count writes the real number of circles; any other value is written as given, so
    // it can disagree with the circles that follow.
    w.u8(config.count < 0 ? (uint32_t)config.circles.size() : (uint32_t)config.count);
    for (const InterrogationCircleRecord& c : config.circles) {
        w.u8((uint32_t)c.number);
        w.u8((uint32_t)c.layoutFrame);
        w.u8((uint32_t)c.radius);
        // Only the low byte is kept, so -1 becomes 0xFF.
        w.u8((uint32_t)(c.nextRadius & 0xFF));
    }
    return w.data();
}

std::vector<uint8_t> BuildInterrogationConfigs(const std::vector<InterrogationConfigRecord>& configs)
{
    std::vector<std::vector<uint8_t>> entries;
    for (const InterrogationConfigRecord& c : configs)
        entries.push_back(BuildInterrogationConfig(c));
    // One ".bar" entry per configuration, in the given order.
    return BuildBar(entries);
}

SpriteSheet InterrogationLayoutSheet(const std::vector<std::pair<int, int>>& positions, int frames)
{
    SpriteSheet sheet;
    sheet.exportFormat = SPRITE_NO_TEXTURE;
    sheet.image.width = sheet.image.height = 64;
    // A single 8x8 module that every frame-module references; the sheet has no texture.
    sheet.modules.push_back({0, 0, 8, 8});
    const int n = std::max(frames, (int)positions.size());
    for (int f = 0; f < n; f++) {
        // Each frame lists five frame-modules, starting where the previous frame's ended.
        sheet.frames.push_back({(int)sheet.fmodules.size(), kLayoutModule + 1});
        for (int m = 0; m < kLayoutModule; m++)
            sheet.fmodules.push_back({0, 0, 0, 0});
        // Frames beyond the given positions keep their layout point at the origin.
        const std::pair<int, int> at = f < (int)positions.size() ? positions[f] : std::pair<int, int>(0, 0);
        sheet.fmodules.push_back({0, at.first, at.second, 0});
    }
    return sheet;
}

PickpocketShape RectShape(int w, int h)
{
    PickpocketShape s{w, {}};
    // Every row is opaque from column 0 to w-1.
    for (int r = 0; r < h; r++)
        s.rows.push_back({0, w - 1});
    return s;
}

SpriteSheet PickpocketSheet(const std::vector<PickpocketShape>& shapes,
                            const std::vector<std::vector<PickpocketRecord>>& fields,
                            const std::vector<PickpocketRecord>& scene)
{
    SpriteSheet sheet;
    sheet.exportFormat = SPRITE_RGBA8888;
    // The shapes side by side on the first rows; the plain modules the game draws
    // by number as 4x4 boxes after them.
    int width = 0, height = 4;
    for (const PickpocketShape& s : shapes) {
        width += s.w;
        height = std::max(height, (int)s.rows.size());
    }
    // Plain boxes bring the module count up to 21: with 3 shapes, 18 boxes of 4 pixels add 72 to
    // the width.
    const int plain = std::max(0, kDrawnModules - (int)shapes.size());
    width += plain * 4;
    sheet.image.width = width;
    sheet.image.height = height;
    sheet.image.pixels.assign((size_t)width * height * 4, 0);
    int x = 0;
    for (const PickpocketShape& s : shapes) {
        sheet.modules.push_back({x, 0, s.w, (int)s.rows.size()});
        for (int r = 0; r < (int)s.rows.size(); r++) {
            // Columns are clipped to the shape; a -1/-1 row paints nothing because c starts below
            // zero.
            for (int c = s.rows[r].first; c >= 0 && c <= s.rows[r].second && c < s.w; c++) {
                uint8_t* p = &sheet.image.pixels[((size_t)r * width + x + c) * 4];
                p[0] = s.colour[0], p[1] = s.colour[1], p[2] = s.colour[2], p[3] = 255;
            }
        }
        x += s.w;
    }
    for (int i = 0; i < plain; i++, x += 4) {
        // Boxes sit on the top 4 rows, which is why the height starts at 4.
        sheet.modules.push_back({x, 0, 4, 4});
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) {
                uint8_t* p = &sheet.image.pixels[((size_t)r * width + x + c) * 4];
                p[0] = 90, p[1] = 200, p[2] = 90, p[3] = 255;
            }
    }
    const int frames = std::max(kPickpocketFrames, (int)fields.size());
    for (int f = 0; f < frames; f++) {
        // Fixed frames ignore any field given for their index.
        const bool fixed = std::find(std::begin(kFixedFrames), std::end(kFixedFrames), f) != std::end(kFixedFrames);
        sheet.frames.push_back({(int)sheet.fmodules.size(), 0});
        if (f < (int)fields.size() && !fixed) {
            for (const PickpocketRecord& r : fields[f])
                sheet.fmodules.push_back({r.module, r.x, r.y, r.flags});
        } else if (f == kSceneFrame && !scene.empty()) {
            for (const PickpocketRecord& r : scene)
                sheet.fmodules.push_back({r.module, r.x, r.y, 0});
        } else if (fixed) {
            // Every fixed frame gets the same module, the last one: a plain box when there are
            // fewer than 21 shapes, otherwise the last shape.
            sheet.fmodules.push_back({(int)sheet.modules.size() - 1, 0, 0, 0});
        }
        // The count is set after filling, so a frame with no records gets 0.
        sheet.frames.back().count = (int)sheet.fmodules.size() - sheet.frames.back().firstFModule;
    }
    for (int a = 0; a < 3; a++) {
        sheet.anims.push_back({(int)sheet.aframes.size(), 1});
        // Three animations, each with one aframe, and all three aframes are identical.
        sheet.aframes.push_back({6, 1, 0, 0, 0});
    }
    return sheet;
}

} // namespace datakit
