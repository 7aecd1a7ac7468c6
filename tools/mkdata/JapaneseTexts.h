// The Japanese texts of the sample data set: by string id for the menus, the
// prompts and the movies, and by their English text for the sample missions'
// titles and messages and the levels' names (listed elsewhere in the other five
// languages).
#pragma once
#include <string>

namespace mkdata {

// The Japanese text of a string id, or null when it has none.
const char* JapaneseText(int id);
// The Japanese text of a sample mission's English title or message, or of a
// level's name, or null.
const char* JapaneseMissionText(const char* english);
// A Japanese text with the game's line-break mark '|' (drawn as nothing) after
// each Japanese character that may end a line: the game wraps text only at
// spaces, hyphens and that mark, and Japanese has no spaces.
std::string WithLineBreaks(const std::string& text);

} // namespace mkdata
