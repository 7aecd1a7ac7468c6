// A fresh "/Res" and "/Home" pair for one test on the headless platform (the virtual
// clock), with the library's folder "/Res/kiv" and its writable twin "/Home/kiv".
#pragma once
#include <filesystem>
#include <string>

#include "GameDirs.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivcStr.h"
#include "platform/Platform.h"

class KivDirs : public GameDirs {
public:
    KivDirs()
    {
        m_res = Host("/Res/x");
        m_res.resize(m_res.size() - 2);
        m_home = Host("/Home/x");
        m_home.resize(m_home.size() - 2);
        Platform::Config config;
        config.resDir = m_res.c_str();
        config.homeDir = m_home.c_str();
        config.headless = true;
        Platform::Configure(config);
    }
    ~KivDirs()
    {
        Kiv_release();
        KivcStr::Free();
    }
    // Makes the file's folders first ("/Home/kiv" does not exist until something
    // is written there).
    void Put(const std::string& gamePath, const std::vector<uint8_t>& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Host(gamePath)).parent_path());
        GameDirs::Put(gamePath, bytes);
    }

private:
    std::string m_res, m_home;
};
