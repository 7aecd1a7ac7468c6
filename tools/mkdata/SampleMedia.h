// The sample level's media: "/Res/particles.bar", the opening movie
// "/Res/game_intro_ds.mv", the combat-tutorial movies and the voice lines of its
// messages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

// Nine blocks, each a system or two of soft puffs on texture 160.
std::vector<uint8_t> BuildSampleParticles();
// A short clip drawn in code: a sun rising over a walled town.
std::vector<uint8_t> BuildIntroMovie();
enum { SAMPLE_TUTORIAL_MOVIES = 12 };
// Combat-tutorial movie `movie` ("tNN.mv"): a looping sword stroke, each movie's
// blade at its own angle and colour, its number shown as pips.
std::vector<uint8_t> BuildTutorialMovie(int movie);
// The voice line of every sample mission message, under the names of the voice
// table; false, with the file in error, when one cannot be written.
bool WriteSampleVoices(const std::string& resDir, std::string& error);

} // namespace mkdata
