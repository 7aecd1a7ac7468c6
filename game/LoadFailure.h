// The data file that stopped the start-up or a mission load, for the report the
// player sees: the first failure noted wins, later ones (often caused by the
// first) are dropped.
#pragma once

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
