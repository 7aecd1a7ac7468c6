#include "Actors/Clothes.h"

const APPEARENCE g_clothes_table[CLOTHES_COUNT] = {
    {0, 0, 76, 1, 0, 0},     // ZABRIN
    {0, 1, 15, 1, 0, 0},     // GUARD1
    {0, 61, 15, 1, 132, 71}, // GUARD2
    {0, 91, 15, 1, 0, 0},    // PEASANT1
    {0, 76, 15, 1, 0, 0},    // WOMAN1
    {0, 0, 1, 9, 0, 0},      // VELKO
    {0, 0, 1, 10, 0, 0},     // MIRTAN
    {0, 0, 1, 11, 0, 0},     // ULDANE
    {0, 0, 1, 14, 0, 0},     // CELO
    {0, 0, 1, 15, 0, 0},     // BRUVEN
    {0, 0, 1, 9, 9, 13},     // PELLAN
    {0, 0, 1, 41, 0, 0},     // ISMETH
    {0, 0, 1, 42, 0, 0},     // HOSTRAL
    {0, 0, 1, 48, 0, 0},     // DRAVEL
    {0, 0, 1, 49, 0, 0},     // TARVO
    {0, 61, 15, 1, 132, 70}, // CAPTAIN
    {0, 31, 15, 1, 4, 7},    // ELITE
    {0, 61, 15, 1, 132, 69}, // KNIGHT
    {0, 16, 15, 1, 0, 0},    // ARCHER
    {0, 0, 1, 103, 103, 103}, // SWORDGUY
    {0, 46, 15, 1, 8, 94},   // MONK
    {0, 46, 15, 1, 8, 96},   // LEAD_MONK
    {0, 46, 15, 1, 0, 0},    // WOMAN2
    {0, 121, 15, 1, 0, 0},   // PEASANT2
    {0, 106, 15, 1, 0, 0},   // WOMAN3
    {0, 136, 15, 1, 0, 0},   // PEASANT3
    {0, 151, 15, 1, 0, 0},   // BEDUIN1
    {0, 166, 15, 1, 0, 0},   // MUSICIAN1
    {0, 181, 15, 1, 0, 0},   // MUSICIAN2
    {0, 0, 1, 1, 1, 95},     // ELITE_QUORVAN
    {0, 0, 1, 1, 0, 0},      // ZABRIN_FOR_NPC
    {0, 61, 15, 1, 0, 0},    // MUSLIM
    {0, 0, 1, 52, 0, 0},     // YSEL
    {0, 1, 15, 1, 3, 151},   // GRENARDIER
    {0, 0, 1, 1, 1, 93},     // ELITE_QUORVAN2
    {0, 0, 1, 43, 0, 0},     // AXEGUY_GENERIC
    {0, 0, 1, 44, 0, 0},     // CHARGER_GENERIC
    {0, 136, 15, 1, 0, 0},   // CORRIN_M41
};
