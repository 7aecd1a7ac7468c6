// The host side of the platform layer: how main() configures it and how tests
// reach into it. Game code never includes this file.
#pragma once

namespace Platform {

struct Config {
    const char* resDir = nullptr;      // host folder behind "/Res/"
    const char* homeDir = nullptr;     // host folder behind "/Home/"
    bool headless = false;
    int frames = 0;                    // headless: frames to run, 0 for no limit
    const char* inputScript = nullptr; // headless: input script file
    const char* captureDir = nullptr;  // headless: where frames are saved as PNG
    int captureEvery = 1;
};

// Copies the configuration (strings included). Call before Application::Execute.
void Configure(const Config& config);
const Config& GetConfig();

} // namespace Platform

namespace Platform {

// Every log line also goes to the sink when one is set (tests read the log this way).
typedef void (*LogSink)(const char* line);
void SetLogSink(LogSink sink);

} // namespace Platform
