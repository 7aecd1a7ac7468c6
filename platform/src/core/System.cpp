// System services: the tick counter (real or virtual), sleeping, settings and
// runtime values, keeping the screen on.
#include "core/Internal.h"
#include "media/AudioEngine.h"
#include "osp/Log.h"
#include "osp/System.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

using namespace Osp::Base;

namespace Platform {
namespace Internal {
namespace {
std::atomic<long long> s_virtualTicks{ 0 };
std::atomic<bool> s_silent{ false };
std::atomic<bool> s_charging{ false };
std::atomic<long long> s_availableMemory{ 256LL * 1024 * 1024 };
const std::chrono::steady_clock::time_point s_start = std::chrono::steady_clock::now();
} // namespace

bool HeadlessConfigured() { return GetConfig().headless; }

long long RealMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_start).count();
}

long long Now() { return HeadlessConfigured() ? s_virtualTicks.load() : RealMilliseconds(); }

// Headless audio follows the virtual clock: whatever has played by the new time
// is mixed into the null sink, and its events are posted.
void SetVirtualClock(long long ticks)
{
    s_virtualTicks.store(ticks);
    Platform::Media::CatchUp(ticks);
}

void AdvanceVirtualClock(long long ms)
{
    if (ms > 0)
        Platform::Media::CatchUp(s_virtualTicks.fetch_add(ms) + ms);
}

bool SilentModeValue() { return s_silent.load(); }
bool ChargingValue() { return s_charging.load(); }
long long AvailableMemoryValue() { return s_availableMemory.load(); }

} // namespace Internal

void SetSilentMode(bool silent) { Internal::s_silent.store(silent); }
void SetCharging(bool charging) { Internal::s_charging.store(charging); }
void SetAvailableMemory(long long bytes) { Internal::s_availableMemory.store(bytes); }
long long GetTicks() { return Internal::Now(); }

} // namespace Platform

namespace Osp {
namespace Base {
namespace Runtime {

// Headless: the game thread's sleep advances the virtual clock by exactly the time
// asked for and returns at once. Other threads (and window runs) really sleep.
result Thread::Sleep(long milliSeconds)
{
    if (milliSeconds < 0)
        return E_INVALID_ARG;
    if (Platform::Internal::HeadlessConfigured() && Platform::Internal::IsGameThread()) {
        Platform::Internal::AdvanceVirtualClock(milliSeconds);
        return E_SUCCESS;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliSeconds));
    return E_SUCCESS;
}

} // namespace Runtime
} // namespace Base

namespace System {

result SystemTime::GetTicks(long long& ticks)
{
    ticks = Platform::Internal::Now();
    return E_SUCCESS;
}

namespace {
// Headless runs start on this date (seconds since 1970, UTC): 2010-06-01 00:00:00.
const long long kHeadlessStartSeconds = 1275350400LL;
} // namespace

result SystemTime::GetCurrentTime(DateTime& time)
{
    long long seconds = Platform::Internal::HeadlessConfigured()
        ? kHeadlessStartSeconds + Platform::Internal::Now() / 1000
        : (long long)std::time(nullptr);
    std::time_t t = (std::time_t)seconds;
    std::tm parts;
    if (!gmtime_r(&t, &parts))
        return E_SYSTEM;
    return time.SetValue(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                         parts.tm_sec);
}

namespace {
bool KeyIs(const String& key, const char* name) { return key.Equals(String(name)); }
} // namespace

result SettingInfo::GetValue(const String& key, bool& value)
{
    if (KeyIs(key, "SilentMode")) {
        value = Platform::Internal::SilentModeValue();
        return E_SUCCESS;
    }
    return E_OBJ_NOT_FOUND;
}

result RuntimeInfo::GetValue(const String& key, bool& value)
{
    if (KeyIs(key, "IsCharging")) {
        value = Platform::Internal::ChargingValue();
        return E_SUCCESS;
    }
    if (KeyIs(key, "AvailableMemory"))
        return E_INVALID_ARG; // a number, not a flag
    return E_OBJ_NOT_FOUND;
}

result RuntimeInfo::GetValue(const String& key, long long& value)
{
    if (KeyIs(key, "AvailableMemory")) {
        value = Platform::Internal::AvailableMemoryValue();
        return E_SUCCESS;
    }
    if (KeyIs(key, "IsCharging"))
        return E_INVALID_ARG; // a flag, not a number
    return E_OBJ_NOT_FOUND;
}

result PowerManager::KeepScreenOnState(bool keepOn, bool dimming)
{
    if (Platform::Internal::Backend* backend = Platform::Internal::ActiveBackend())
        backend->KeepScreenOn(keepOn);
    return E_SUCCESS;
}

} // namespace System
} // namespace Osp
