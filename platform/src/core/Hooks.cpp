// Resetting the test hooks in one go.
#include "core/Internal.h"

namespace Platform {

void ResetTestHooks()
{
    SetSilentMode(false);
    SetCharging(false);
    SetAvailableMemory(256LL * 1024 * 1024);
    FailEglStep(EglStep::None, 0);
    SetMessageBoxObserver(nullptr);
    SetFrameHook(nullptr, nullptr);
}

} // namespace Platform
