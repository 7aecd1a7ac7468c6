// The window back end (being written): SDL2 window with an EGL window surface.
#include "core/Internal.h"

#include <SDL2/SDL.h>

namespace Platform {
namespace Internal {

Backend* CreateWindowBackend() { return nullptr; }

} // namespace Internal

bool ProbeWindowSystem(std::string& why)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

} // namespace Platform
