// A controller with its 100 catalogue entries and the "kivdata" statics set, on the
// headless platform, without running its state machine (no GL needed): the
// catalogue's readers and lists are driven directly.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KivCatalogWriter.h"
#include "KivDirs.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"

class KivCatalogFixture {
public:
    explicit KivCatalogFixture(const char* lang = "EN")
    {
        std::filesystem::create_directories(dirs.Host("/Res/kiv"));
        std::filesystem::create_directories(dirs.Host("/Home/kiv"));
        Kiv_init("/Res/kiv", "/Res/kiv");
        kiv = cKiv::s_kivInstance;
        for (KivGame*& game : kiv->_allGames)
            game = NEW_KIV KivGame();
        strcpy(cKiv::s_kivDataLang, lang);
        strcpy(cKiv::s_kivDataLocale, "US");
        strcpy(cKiv::s_kivDataGame, "QVRN");
        strcpy(cKiv::s_kivDataVersion, "1.0.2");
        cKiv::s_kivDataLangs = 2;
    }
    ~KivCatalogFixture() { KivGame::FreePackIndex(); }

    KivDirs dirs;
    cKiv* kiv = nullptr;
};
