// The log lines the game writes while one of these lives, for tests that check
// what a failure names.
#pragma once
#include "platform/Platform.h"

#include <initializer_list>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture()
    {
        s_lines = &m_lines;
        Platform::SetLogSink([](const char* line) { s_lines->push_back(line); });
    }
    ~LogCapture()
    {
        Platform::SetLogSink(nullptr);
        s_lines = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines that hold every one of the texts.
    int LinesWith(std::initializer_list<const char*> texts) const
    {
        int n = 0;
        for (const std::string& line : m_lines) {
            bool all = true;
            for (const char* t : texts)
                all = all && line.find(t) != std::string::npos;
            n += all;
        }
        return n;
    }
    const std::vector<std::string>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }
    std::string All() const
    {
        std::string s;
        for (const std::string& line : m_lines)
            s += line + "\n";
        return s;
    }

private:
    static inline std::vector<std::string>* s_lines = nullptr;
    std::vector<std::string> m_lines;
};
