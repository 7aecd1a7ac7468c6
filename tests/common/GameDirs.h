// A fresh "/Res" and "/Home" pair of host folders for one test, with helpers that
// place data-kit fixtures there.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "platform/Platform.h"

class GameDirs {
public:
    GameDirs()
    {
        char pattern[] = "/tmp/qv_files_XXXXXX";
        m_root = mkdtemp(pattern);
        std::filesystem::create_directories(m_root + "/res");
        std::filesystem::create_directories(m_root + "/home");
        Platform::Config config;
        std::string res = m_root + "/res", home = m_root + "/home";
        config.resDir = res.c_str();
        config.homeDir = home.c_str();
        Platform::Configure(config);
    }
    ~GameDirs() { std::filesystem::remove_all(m_root); }

    // Host path of a game path such as "/Res/a.bar" or "/Home/data.sav".
    std::string Host(const std::string& gamePath) const
    {
        if (gamePath.rfind("/Res/", 0) == 0)
            return m_root + "/res/" + gamePath.substr(5);
        return m_root + "/home/" + gamePath.substr(6);
    }
    void Put(const std::string& gamePath, const std::vector<uint8_t>& bytes) const
    {
        datakit::WriteFile(Host(gamePath), bytes);
    }
    std::vector<uint8_t> Get(const std::string& gamePath) const
    {
        std::vector<uint8_t> bytes;
        if (FILE* f = fopen(Host(gamePath).c_str(), "rb")) {
            int c;
            while ((c = fgetc(f)) != EOF)
                bytes.push_back(static_cast<uint8_t>(c));
            fclose(f);
        }
        return bytes;
    }

private:
    std::string m_root;
};
