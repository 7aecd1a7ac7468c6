// The data file that stopped the start-up or a mission load, for the report the
// player sees: the first failure noted wins, later ones (often caused by the
// first) are dropped.
#pragma once

// Why the game file at gamePath does not load, in words that follow its name:
// "is missing", "is a folder, not a file", or "is damaged, cut short or unreadable".
const char* GameFileFault(const char* gamePath);

// Notes that gamePath could not be loaded: missing, unreadable, or damaged.
void NoteLoadFailure(const char* gamePath);
// The report of the noted failure: which file, where it was looked for and
// why; empty when nothing was noted.
const char* LoadFailureText();
// The noted file's game path; empty when nothing was noted.
const char* LoadFailurePath();
// True when the noted file was missing: the platform has then logged it already.
bool LoadFailureWasMissing();
void ClearLoadFailure();
