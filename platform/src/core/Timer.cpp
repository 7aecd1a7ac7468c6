// One-shot timers: armed with Start, fired on the game thread by the event loop.
#include "core/Internal.h"
#include "osp/Base.h"

#include <mutex>
#include <vector>

using namespace Osp::Base;
using Osp::Base::Runtime::Timer;

namespace Platform {
namespace Internal {
namespace {

struct TimerEntry {
    Timer* timer;
    Runtime::ITimerEventListener* listener;
    int id;
    bool armed;
    long long deadline;
    unsigned long long sequence; // ties of equal deadlines fire in the order they were started
};

// Guards s_timers, s_nextId and s_nextSequence; every function here that reads or changes them
// holds it, Timer::Start and Cancel included.
std::mutex s_mutex;
std::vector<TimerEntry> s_timers;
// Ids start at 1 so that an m_id of 0 can mean a Timer that was never constructed.
int s_nextId = 1;
unsigned long long s_nextSequence = 1;

// Linear search; the caller must hold s_mutex. The pointer it returns is invalidated by any
// push_back or erase on s_timers, so it must not be kept past the lock.
TimerEntry* Find(int id)
{
    for (TimerEntry& e : s_timers) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

// Picks the armed entry with the smallest deadline, breaking ties by the lower sequence: of
// deadline 50 with sequence 3 and deadline 50 with sequence 2, sequence 2 wins. Returns null when
// no entry is armed; the caller holds s_mutex.
TimerEntry* Earliest()
{
    TimerEntry* best = nullptr;
    for (TimerEntry& e : s_timers) {
        if (e.armed && (!best || e.deadline < best->deadline || (e.deadline == best->deadline && e.sequence < best->sequence)))
            best = &e;
    }
    return best;
}

} // namespace

int RegisterTimer(Timer* timer, Runtime::ITimerEventListener* listener)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    int id = s_nextId++;
    s_timers.push_back(TimerEntry{ timer, listener, id, false, 0, 0 });
    return id;
}

void UnregisterTimer(int id)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    for (size_t i = 0; i < s_timers.size(); ++i) {
        if (s_timers[i].id == id) {
            s_timers.erase(s_timers.begin() + i);
            return;
        }
    }
}

bool NextTimerDeadline(long long& deadline)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    TimerEntry* e = Earliest();
    if (!e)
        return false;
    deadline = e->deadline;
    return true;
}

// Returns false when nothing is armed. The entry is disarmed before its listener runs, so the
// listener can Start the same timer again.
bool FireNextTimer()
{
    Timer* timer;
    Runtime::ITimerEventListener* listener;
    long long deadline;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        TimerEntry* e = Earliest();
        if (!e)
            return false;
        e->armed = false;
        timer = e->timer;
        listener = e->listener;
        deadline = e->deadline;
    }
    // The clock moves outside the lock: what follows the clock may use timers.
    if (HeadlessConfigured() && deadline > Now())
        SetVirtualClock(deadline);
    // The listener runs with s_mutex released, so it can call Start or Cancel, or register timers,
    // without deadlocking.
    listener->OnTimerExpired(*timer);
    return true;
}

} // namespace Internal
} // namespace Platform

namespace Osp {
namespace Base {
namespace Runtime {

Timer::Timer() : m_pListener(nullptr), m_id(0) {}

Timer::~Timer()
{
    // An m_id of 0 means Construct never ran, so there is no entry to remove.
    if (m_id)
        Platform::Internal::UnregisterTimer(m_id);
}

result Timer::Construct(ITimerEventListener& listener)
{
    // A second Construct is refused, so each Timer has at most one entry.
    if (m_id)
        return E_INVALID_STATE;
    m_pListener = &listener;
    m_id = Platform::Internal::RegisterTimer(this, &listener);
    return E_SUCCESS;
}

result Timer::Start(int timeout)
{
    using namespace Platform::Internal;
    if (!m_id)
        return E_INVALID_STATE;
    if (timeout < 0)
        return E_INVALID_ARG;
    std::lock_guard<std::mutex> lock(s_mutex);
    TimerEntry* e = Find(m_id);
    if (!e)
        return E_INVALID_STATE;
    if (e->armed)
        return E_INVALID_STATE; // already running: a one-shot timer is started again only once it fired or was cancelled
    e->armed = true;
    // Example: with Now() at 1000 and a timeout of 0, the deadline is 1000 and the next
    // FireNextTimer picks it.
    e->deadline = Now() + timeout;
    e->sequence = s_nextSequence++;
    return E_SUCCESS;
}

result Timer::Cancel()
{
    using namespace Platform::Internal;
    if (!m_id)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(s_mutex);
    // Cancelling a timer that is not running is still E_SUCCESS.
    if (TimerEntry* e = Find(m_id))
        e->armed = false;
    return E_SUCCESS;
}

} // namespace Runtime
} // namespace Base
} // namespace Osp
