// Glyphs of the Latin-script fonts by character code (0..255): the printable
// ASCII codes take code - 32 (the circumflex shares glyph 95), and the Latin-1
// letters and signs the languages need have glyphs of their own; every other code
// shows glyph 0. Header-only so that the data kit draws its font sheets with the
// same layout.
#pragma once
#include <cstdint>

struct EUCharMapTable {
    uint16_t glyph[256];

    constexpr EUCharMapTable() : glyph()
    {
        for (int c = 33; c <= 126; ++c)
            glyph[c] = (uint16_t)(c - 32);
        glyph[94] = 95;
        const uint16_t pairs[][2] = {
            {127, 95},  {141, 155}, {142, 156}, {146, 7},   {161, 99},  {162, 158}, {165, 159}, {169, 95},
            {172, 156}, {176, 151}, {191, 100}, {198, 157}, {199, 149}, {206, 152}, {207, 114}, {209, 115},
            {210, 116}, {211, 117}, {212, 145}, {213, 118}, {214, 119}, {217, 120}, {218, 121}, {219, 146},
            {220, 122}, {223, 129}, {230, 154}, {231, 150}, {238, 153}, {239, 136}, {241, 137}, {242, 138},
            {243, 139}, {244, 147}, {245, 140}, {246, 141}, {249, 142}, {250, 143}, {251, 148}, {252, 144},
        };
        for (const auto& p : pairs)
            glyph[p[0]] = p[1];
        // Runs of consecutive codes with consecutive glyphs.
        const uint16_t runs[][3] = {{192, 197, 101}, {200, 205, 108}, {224, 229, 123}, {232, 237, 130}};
        for (const auto& r : runs)
            for (int c = r[0]; c <= r[1]; ++c)
                glyph[c] = (uint16_t)(r[2] + c - r[0]);
    }
};

inline constexpr EUCharMapTable kEUCharMap{};
