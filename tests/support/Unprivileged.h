// The calling thread without root's power over file permissions while one of
// these lives: a file whose permissions forbid reading (or a folder forbidding
// writes) is refused for real, as it is for a player, also when the tests run as
// root. Nothing changes for a run that never had that power.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class Unprivileged {
public:
    Unprivileged() : m_ok(Set(false)) {}
    ~Unprivileged() { Set(true); }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    // False when the power could not be dropped.
    bool ok() const { return m_ok; }

private:
    // Drops the two powers from the effective set (or takes them back from the
    // permitted set); capabilities belong to the thread.
    static bool Set(bool on)
    {
        __user_cap_header_struct head = {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (syscall(SYS_capget, &head, data) != 0)
            return false;
        const unsigned powers = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        data[0].effective = on ? data[0].effective | (data[0].permitted & powers) : data[0].effective & ~powers;
        return syscall(SYS_capset, &head, data) == 0;
    }
    bool m_ok;
};
