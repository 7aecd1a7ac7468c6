#include "LoadFailure.h"

#include "osp/Io.h"

#include <cstdio>

namespace {
char s_text[3 * Osp::Io::MAX_GAME_PATH + 128];
}

void NoteLoadFailure(const char* gamePath)
{
    if (s_text[0] || !gamePath)
        return;
    char hostPath[2 * Osp::Io::MAX_GAME_PATH];
    if (!Osp::Io::ResolveGamePath(gamePath, hostPath, sizeof(hostPath))) {
        snprintf(s_text, sizeof(s_text), "the game file \"%s\" lies outside the game's folders", gamePath);
        return;
    }
    const char* why = Osp::Io::GameFileExists(gamePath) ? "is damaged, cut short or unreadable" : "is missing";
    snprintf(s_text, sizeof(s_text), "the game file \"%s\" %s (looked for at \"%s\")", gamePath, why, hostPath);
}

const char* LoadFailureText() { return s_text; }

void ClearLoadFailure() { s_text[0] = '\0'; }
