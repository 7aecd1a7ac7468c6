// System services: tick counter, settings, runtime values, power and screen events.
#pragma once
#include "osp/Base.h"

namespace Osp {
namespace System {

class SystemTime {
public:
    // Milliseconds since the platform started (the virtual clock in headless runs).
    static Osp::Base::result GetTicks(long long& ticks);
    // The current date and time (UTC). Headless runs count from a fixed start date on
    // the virtual clock, so a run gives the same dates every time.
    static Osp::Base::result GetCurrentTime(Osp::Base::DateTime& time);
};

class SettingInfo {
public:
    // Known key: "SilentMode".
    static Osp::Base::result GetValue(const Osp::Base::String& key, bool& value);
};

class RuntimeInfo {
public:
    // Known keys: "IsCharging" (bool); "AvailableMemory" (long long).
    static Osp::Base::result GetValue(const Osp::Base::String& key, bool& value);
    static Osp::Base::result GetValue(const Osp::Base::String& key, long long& value);
};

class PowerManager {
public:
    static Osp::Base::result KeepScreenOnState(bool keepOn, bool dimming = true);
};

class IScreenEventListener {
public:
    virtual ~IScreenEventListener() {}
    virtual void OnScreenOn() = 0;
    virtual void OnScreenOff() = 0;
};

} // namespace System
} // namespace Osp
