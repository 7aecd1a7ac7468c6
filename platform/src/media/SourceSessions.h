// What the PCM output and the media player share: a core that the engine mixes
// from construction to deletion, and that events find by its session ticket.
#pragma once
#include "media/AudioEngine.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace Platform {
namespace Media {

// The open sessions by ticket, so that an event finds its core (or nothing once
// the session is over). Used with the engine lock held.
template <class Core>
class SessionMap {
public:
    // Moves core from its session `ticket` (0: none) to `next` (0: none).
    void Rebind(Core* core, uint32_t& ticket, uint32_t next)
    {
        if (ticket)
            m_cores.erase(ticket);
        ticket = next;
        if (next)
            m_cores[next] = core;
    }

    Core* Find(uint32_t ticket) const
    {
        auto it = m_cores.find(ticket);
        return it == m_cores.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<uint32_t, Core*> m_cores;
};

// Takes a core out of the mix and deletes it (null stays null). Without the
// engine lock held; the deletion holds it, since it ends the core's session.
template <class Core>
void DeleteSource(Core*& core)
{
    if (!core)
        return;
    RemoveSource(core);
    std::lock_guard<std::mutex> lock(EngineMutex());
    delete core;
    core = nullptr;
}

} // namespace Media
} // namespace Platform
