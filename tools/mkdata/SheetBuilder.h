// Sprite sheets drawn in code: modules packed on shelves, frames of modules at
// offsets, and the painters and colours the sample sheets share.
#pragma once
#include "Canvas.h"
#include "SpriteWriter.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace mkdata {

inline const Rgba kGold{232, 190, 96, 255};
inline const Rgba kGoldLight{255, 226, 150, 255};
inline const Rgba kNight{18, 34, 52, 230};
inline const Rgba kNightLit{40, 82, 112, 240};
inline const Rgba kWhite{255, 255, 255, 255};

// Packs modules on shelves of a texture 512 pixels wide; frames are lists of
// modules placed at offsets.
class SheetBuilder {
public:
    using Painter = std::function<void(Canvas&, int x, int y, int w, int h)>;

    explicit SheetBuilder(int texWidth = 512) : m_texWidth(texWidth) {}

    int AddModule(int w, int h, Painter paint)
    {
        if (m_x + w + 1 > m_texWidth) {
            m_x = 0;
            m_y += m_rowH + 1;
            m_rowH = 0;
        }
        m_sheet.modules.push_back({m_x, m_y, w, h});
        m_painters.push_back(paint);
        m_x += w + 1;
        m_rowH = std::max(m_rowH, h);
        return (int)m_sheet.modules.size() - 1;
    }

    // A frame of the given modules and offsets.
    void AddFrame(const std::vector<datakit::SpriteFModule>& parts)
    {
        m_sheet.frames.push_back({(int)m_sheet.fmodules.size(), (int)parts.size()});
        for (const auto& p : parts)
            m_sheet.fmodules.push_back(p);
    }

    // A frame of one new module drawn at (ox, oy).
    void AddPicture(int w, int h, Painter paint, int ox = 0, int oy = 0)
    {
        int m = AddModule(w, h, paint);
        AddFrame({{m, ox, oy, 0}});
    }

    std::vector<uint8_t> Build(int exportFormat = datakit::SPRITE_RGBA8888)
    {
        int height = 1;
        while (height < m_y + m_rowH)
            height *= 2;
        m_sheet.image = NewImage(m_texWidth, height);
        Canvas canvas(m_sheet.image);
        for (size_t i = 0; i < m_painters.size(); ++i) {
            const auto& m = m_sheet.modules[i];
            m_painters[i](canvas, m.x, m.y, m.w, m.h);
        }
        m_sheet.exportFormat = exportFormat;
        return datakit::BuildSpriteStream(m_sheet);
    }

private:
    datakit::SpriteSheet m_sheet;
    std::vector<Painter> m_painters;
    int m_texWidth;
    int m_x = 0, m_y = 0, m_rowH = 0;
};

inline SheetBuilder::Painter BoxPainter(Rgba edge, Rgba fill, int radius = 6, int border = 2)
{
    return [=](Canvas& c, int x, int y, int w, int h) { c.Box(x, y, w, h, radius, border, edge, fill); };
}

// A back button: a box with an arrow back at its left, where the labels leave
// room for it (written from 18 px in, or centred 7 to 9 px right of the middle).
inline SheetBuilder::Painter BackButtonPainter(Rgba edge, Rgba fill, int radius = 6)
{
    return [=](Canvas& c, int x, int y, int w, int h) {
        c.Box(x, y, w, h, radius, 2, edge, fill);
        c.Arrow(x + 6, y + h / 2 - 5, 7, 10, -1, edge);
    };
}

// A disc with a light ring.
inline SheetBuilder::Painter IconPainter(Rgba colour)
{
    return [=](Canvas& c, int x, int y, int w, int h) {
        c.Disc(x + w / 2, y + h / 2, std::min(w, h) / 2 - 1, colour);
        c.Ring(x + w / 2, y + h / 2, std::min(w, h) / 2 - 1, 2, kGoldLight);
    };
}

} // namespace mkdata
