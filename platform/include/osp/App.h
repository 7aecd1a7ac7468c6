// The application framework: the application object, its callbacks and its lifetime.
#pragma once
#include "osp/Base.h"
#include "osp/Ui.h"

namespace Osp {
namespace App {

class AppRegistry {
};

enum BatteryLevel {
    BATTERY_FULL,
    BATTERY_HIGH,
    BATTERY_LOW,
    BATTERY_CRITICAL,
    BATTERY_EMPTY,
};

class Application;
typedef Application* (*ApplicationInstanceFactory)();

class Application : public Osp::Base::Object {
public:
    Application();
    ~Application() override;

    virtual bool OnAppInitializing(AppRegistry& appRegistry) = 0;
    virtual bool OnAppTerminating(AppRegistry& appRegistry, bool urgentTermination = false) = 0;
    virtual void OnForeground() {}
    virtual void OnBackground() {}
    virtual void OnLowMemory() {}
    virtual void OnBatteryLevelChanged(BatteryLevel batteryLevel) {}

    // Creates the application with the factory, runs its event loop until it
    // terminates and frees it. Fails with E_INIT_FAILED when initialising fails.
    static Osp::Base::result Execute(ApplicationInstanceFactory pFactory, const Osp::Base::Collection::ArrayList* pArguments, int attribute = 0);
    static Application* GetInstance();

    Osp::Ui::Controls::Frame* GetAppFrame();
    // Asks the event loop to end; the application is told through OnAppTerminating.
    Osp::Base::result Terminate();
};

class AppManager {
public:
    static Osp::Base::result LaunchApplication(const Osp::Base::String& appId, const Osp::Base::String& productId);
};

} // namespace App
} // namespace Osp
