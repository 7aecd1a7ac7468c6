// Window runs in the platform tests: an Xvfb server of our own for the test's
// lifetime, the test's window, and mouse events pushed into SDL's queue.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with gtest names.
#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

inline bool FindProgram(const char* name, std::string& path)
{
    const char* env = getenv("PATH");
    std::string dirs = env ? env : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

// An Xvfb server of our own, on a free display number, for the test's lifetime.
class Xvfb {
public:
    bool Start(std::string& why)
    {
        std::string program;
        if (!FindProgram("Xvfb", program)) {
            why = "Xvfb is not installed";
            return false;
        }
        // Xvfb picks a free display number itself and writes it to the pipe.
        int fds[2];
        if (pipe(fds) != 0) {
            why = "pipe failed";
            return false;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive the test
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            // No reset when the last client leaves: a test's next connection
            // (the window after the probe's) would meet the server resetting.
            execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "3840x2400x24", "-nolisten", "tcp",
                  "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            why = "fork failed";
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            why = "Xvfb did not start";
            return false;
        }
        m_oldDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        m_hadDisplay = getenv("DISPLAY") != nullptr;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_started = true;
        return true;
    }

    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        if (m_started) {
            m_started = false;
            if (m_hadDisplay)
                setenv("DISPLAY", m_oldDisplay.c_str(), 1);
            else
                unsetenv("DISPLAY");
        }
    }
    ~Xvfb() { Stop(); }

private:
    pid_t m_pid = -1;
    std::string m_oldDisplay;
    bool m_hadDisplay = false;
    bool m_started = false;
};

inline SDL_Window* TheWindow()
{
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            return w;
    }
    return nullptr;
}

// A left-button event (clicks: 2 for the second press of a double click) or a move.
inline void PushMouse(Uint32 type, int x, int y, int clicks = 1)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(TheWindow());
        e.motion.which = 0;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(TheWindow());
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = (Uint8)clicks;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}
