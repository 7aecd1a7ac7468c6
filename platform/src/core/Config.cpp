/*
 * Keeps one process-wide copy of the configuration: Configure copies the struct and gives each
 * string field its own stored copy, so the caller's buffers may go away afterwards, and GetConfig
 * returns that copy.
 */
#include "platform/Platform.h"

#include <string>

namespace Platform {
namespace {
struct OwnedConfig {
    Config config;
    std::string resDir, homeDir, inputScript, captureDir, inputText;
};
OwnedConfig& Owned()
{
    static OwnedConfig s_owned;
    return s_owned;
}
const char* Keep(std::string& slot, const char* value)
{
    // Null stays null; otherwise the slot holds the text and the pointer refers to it.
    if (!value)
        return nullptr;
    slot = value;
    return slot.c_str();
}
} // namespace

void Configure(const Config& config)
{
    OwnedConfig& o = Owned();
    o.config = config;
    o.config.resDir = Keep(o.resDir, config.resDir);
    o.config.homeDir = Keep(o.homeDir, config.homeDir);
    o.config.inputScript = Keep(o.inputScript, config.inputScript);
    o.config.captureDir = Keep(o.captureDir, config.captureDir);
    o.config.inputText = Keep(o.inputText, config.inputText);
}

const Config& GetConfig() { return Owned().config; }

} // namespace Platform
