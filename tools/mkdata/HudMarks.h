// The marks on the sample buttons: small pictures a player recognises (an arrow
// up for the jump, a blade for the sword, a crate, a hook), drawn in one colour.
#pragma once
#include "Canvas.h"
#include "SheetBuilder.h"

namespace mkdata {

enum class Mark {
    Jump, Sword, Fist, Kick, Shield, Star, Daggers, Crossbow, Bomb, Smoke, Hand, SupplyBox, Bag, Speech, Hook,
    Dagger, Crate, Push, Orb, SkillTree, Pause, Next, Previous, Cross, Heart,
};

// A mark filling about the square of half-side r around (cx, cy).
void PaintMark(Canvas& c, int cx, int cy, int r, Mark mark, Rgba ink);

// A round button with a mark: a disc, a gold ring and the mark in the button's
// colour; pressed buttons are lighter.
SheetBuilder::Painter ButtonPainter(Mark mark, Rgba colour, bool pressed);

} // namespace mkdata
