// What the minigame tests share: a level world with the game's sprite table, sheets
// from the data kit loaded into slots, and pointer 0 (or any pointer) driven by hand.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Game.h"
#include "LevelWorld.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "TouchInput.h"
#include "common/LZMAFile.h"

namespace minigametest {

// Loads a data-kit sheet into a sprite slot of the game (masks for the first
// `maskModules` modules).
inline void LoadSlot(qvtest::LevelWorld& world, int slot, const datakit::SpriteSheet& sheet, int maskModules = 0)
{
    cGame* game = world.game;
    if (!game->pSprites)
        game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
    const std::string path = "/Res/slot" + std::to_string(slot) + ".bin";
    world.Put(path, datakit::BuildSpriteStream(sheet));
    LZMAFile* f = LZMAFile::Open(path.c_str(), 0, 0, false);
    ASSERT_NE(f, nullptr);
    Sprite* sprite = new Sprite();
    const int rc = sprite->loadSprite(f, slot, 0, maskModules);
    LZMAFile::Close(f);
    ASSERT_EQ(rc, 0);
    delete game->pSprites[slot];
    game->pSprites[slot] = sprite;
}

// A sheet without texture whose frame `frame` is one w x h module at its origin
// (the frames before it are empty): the pause button of slot 26 is frame 82.
inline datakit::SpriteSheet OneFrameSheet(int frame, int w, int h)
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_NO_TEXTURE;
    sheet.image.width = sheet.image.height = 64;
    sheet.modules.push_back({0, 0, w, h});
    sheet.fmodules.push_back({0, 0, 0, 0});
    for (int f = 0; f <= frame; f++)
        sheet.frames.push_back({0, f == frame ? 1 : 0});
    return sheet;
}

// The pointers driven by hand.
using qvtest::Move;
using qvtest::NoTouch;
using qvtest::Press;
using qvtest::Release;

} // namespace minigametest
