// The credits roll of the sample data set: one line a string, from 45059 on.
#pragma once
#include <string>
#include <vector>

namespace mkdata {

enum { CREDITS_FIRST_ID = 45059, CREDITS_LAST_ID = 45230 };

// The roll's lines in language 0..5 (English, German, French, Italian, Spanish,
// Japanese), one entry per string id from CREDITS_FIRST_ID to CREDITS_LAST_ID.
std::vector<std::string> CreditLines(int language);

} // namespace mkdata
