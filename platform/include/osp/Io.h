// Game paths: "/Res/..." is the read-only data set, "/Home/..." the player's own
// folder. No other path of the host is reachable from a game path.
#pragma once
#include <cstddef>
#include <cstdio>

namespace Osp {
namespace Io {

enum { MAX_GAME_PATH = 512 };

// Maps a game path to a host path. False for a path outside "/Res/" and "/Home/",
// one with a ".." step, or one that does not fit. Under "/Res/" an exact name that
// does not exist falls back to a case-insensitive match, one folder at a time.
bool ResolveGamePath(const char* gamePath, char* hostPath, size_t size);

// fopen on a game path; a failure is logged with the game path and the host path.
FILE* OpenGameFile(const char* gamePath, const char* mode);
bool GameFileExists(const char* gamePath);
int RemoveGameFile(const char* gamePath);

// Replaces a file whole: writes a temporary file in the same folder, checks every
// write, flushes, syncs and renames it over the old one. 0 on success, -1 on failure
// (the old file is then left as it was).
int WriteGameFileAtomically(const char* gamePath, const void* data, size_t size);

// A name taken from a data file may only become part of a path when it is a plain
// name: not empty, shorter than maxLength, no separator, no "..", no control byte.
bool IsPlainFileName(const char* name, size_t maxLength);

} // namespace Io
} // namespace Osp
