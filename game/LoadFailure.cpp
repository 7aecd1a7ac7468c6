/*
 * Holds a single load-failure report in static buffers: NoteLoadFailure writes the text, the game
 * path and the missing flag once, the getters only read them, and ClearLoadFailure empties the
 * text so that the next noted failure is recorded.
 */
#include "LoadFailure.h"

#include "osp/Io.h"

#include <cstdio>

namespace {
char s_text[3 * Osp::Io::MAX_GAME_PATH + 128];
char s_path[Osp::Io::MAX_GAME_PATH];
bool s_bMissing = false;
} // namespace

const char* GameFileFault(const char* gamePath)
{
    if (!Osp::Io::GameFileExists(gamePath))
        return "is missing";
    if (Osp::Io::GameFolderExists(gamePath))
        return "is a folder, not a file";
    return "is damaged, cut short or unreadable";
}

void NoteLoadFailure(const char* gamePath)
{
    // A report already held makes later notes do nothing, as does a null path.
    if (s_text[0] || !gamePath)
        return;
    snprintf(s_path, sizeof(s_path), "%s", gamePath);
    char hostPath[2 * Osp::Io::MAX_GAME_PATH];
    if (!Osp::Io::ResolveGamePath(gamePath, hostPath, sizeof(hostPath))) {
        snprintf(s_text, sizeof(s_text), "the game file \"%s\" lies outside the game's folders", gamePath);
        return;
    }
    // The missing flag is set only when the path resolves to a host path.
    s_bMissing = !Osp::Io::GameFileExists(gamePath);
    snprintf(s_text, sizeof(s_text), "the game file \"%s\" %s (looked for at \"%s\")", gamePath,
             GameFileFault(gamePath), hostPath);
}

const char* LoadFailureText() { return s_text; }

const char* LoadFailurePath() { return s_text[0] ? s_path : ""; }

bool LoadFailureWasMissing() { return s_text[0] && s_bMissing; }

void ClearLoadFailure()
{
    s_text[0] = '\0';
    s_bMissing = false;
}
