// Sprite streams in the robustness suite: where a stream's counts lie, and what
// the game does with a loaded sprite.
#pragma once
#include "SpriteWriter.h"
#include "Variants.h"

class Sprite;

namespace robust {

// Field positions of a stream from its tables' sizes.
void AddSpriteFields(const datakit::SpriteSheet& s, std::vector<Field>& fields);
// Paints every frame, animation frame and module the sprite says it has.
void UseSprite(Sprite& sprite);

} // namespace robust
