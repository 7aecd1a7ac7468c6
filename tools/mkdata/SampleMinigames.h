// The minigames' data for the sample level's victims: "/Res/interrogation_configs.bar"
// and the sheets the interrogation (slot 33) and the pickpocketing (slot 35) read
// their layouts and fields from.
#pragma once
#include <cstdint>
#include <vector>

namespace mkdata {

enum { SLOT_INTERROGATION_SCENE = 33, SLOT_INTERROGATION_UI = 34, SLOT_PICKPOCKET = 35, FIRST_COUNTDOWN_SLOT = 36, COUNTDOWN_SLOTS = 5 };
// The textures library's id of the pickpocketing brush.
enum { TEXTURE_PICKPOCKET_BRUSH = 10010 };

// Configuration 0 is the guided tutorial, 1 the one the rooftops mission picks.
std::vector<uint8_t> BuildInterrogationConfigsBar();
std::vector<uint8_t> BuildInterrogationSheet();
// The interrogation's circles, marks and numbers, the time bar's end and the help buttons.
std::vector<uint8_t> BuildInterrogationUiSheet();
// One field (configuration 0): a key to drag inside the purse past a coin to the
// purse's mouth; under it the purse's picture.
std::vector<uint8_t> BuildPickpocketSheet();
// The minigames' countdown and result sheet of a language (slot 36 + language):
// frame 0 the success and 1 the failure, drawn at the screen's corner; frames 2
// to 13 the count "3", "2", "1" and the start word, drawn at its middle.
std::vector<uint8_t> BuildCountdownSheet(int language);
// The brush the finger clears the cover with: black, transparent in the disc of
// the sheet's brush module.
std::vector<uint8_t> BuildPickpocketBrushTexture();

} // namespace mkdata
