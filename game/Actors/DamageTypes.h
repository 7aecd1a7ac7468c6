// The kinds of damage every hurt call names: the hero's health changes and the
// NPCs' damage both take one.
#pragma once

enum DamageTypes {
    DAMAGE_UNKNOWN = 0,
    DAMAGE_SWORD = 1,
    DAMAGE_DAGGER = 2,
    DAMAGE_ARROW = 3,
    DAMAGE_FIRE = 4,
    DAMAGE_STONE = 5,
    DAMAGE_FALL = 6,
    DAMAGE_COMBAT_TRIP = 7,
    DAMAGE_FROM_AXEGUY = 8,
    DAMAGE_AXEGUY_SPECIAL_HURT = 9,
    DAMAGE_FROM_SWORDGUY = 10,
    DAMAGE_CRUSH = 11,
    DAMAGE_PENDUL = 12,
    DAMAGE_SNAKE = 13,
    DAMAGE_SPIKES = 14,
    DAMAGE_WATER_DEATH = 15
};
