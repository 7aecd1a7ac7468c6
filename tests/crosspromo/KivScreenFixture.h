// The whole library screen in a test: a catalogue of games whose packages sit in the
// pack "textures", the controller run from its entry points to the main state on a
// portrait headless context, and touches given in screen units (320x480).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KivCatalogWriter.h"
#include "KivDirs.h"
#include "KivDrawFixture.h"
#include "KivWriter.h"
#include "PngWriter.h"
#include "crosspromo/CatalogViewController.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivTexture.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UIButton.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/UITableView.h"
#include "crosspromo/WhatsNewViewController.h"
#include "crosspromo/cKiv.h"

namespace kivtest {

inline uint32_t Red(int, int) { return 0xFFC04020; }
inline uint32_t Blue(int, int) { return 0xFF2040C0; }
inline uint32_t Green(int, int) { return 0xFF20C040; }

inline std::vector<uint8_t> SolidPng(int w, int h, uint32_t (*colour)(int, int))
{
    return datakit::BuildPng(datakit::MakePng(w, h, datakit::PngImage::RGB, colour));
}

// A portrait splash of the touch box's own size, so that the box covers the picture.
inline datakit::KivPackage ScreenPackage(const std::string& name)
{
    datakit::KivPackage p;
    p.splash = SolidPng(169, 255, Red);
    p.icon = SolidPng(63, 63, Blue);
    p.name = name;
    p.shortName = name.substr(0, 3);
    p.description = "About " + name;
    for (auto& shot : p.screenshots)
        shot = SolidPng(120, 170, Green);
    return p;
}

// One operation of a view in a table test: the call (with what it is judged by),
// the result wanted, and whether the view must draw and keep all as it was.
struct ViewOperation {
    const char* name;
    std::function<int()> call;
    int want;
    bool idle;
};

class KivScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PortraitContext().ok());
        dirs.Put("/Res/kiv/kivdata", datakit::BuildKivData("QVRN", "1.0.2", {"EN", "JP"}));
        dirs.Put("/Home/kiv/dateI", datakit::BuildKivDate(2011, 1, 2, 3, 4, 5));
    }

    // Games with the given codes, each in every list; starts the library and runs it
    // to the main state and past the update pass, with the current entry handed to
    // the featured views.
    cKiv* StartWith(const std::vector<std::string>& codes)
    {
        std::vector<datakit::KivConfigRecord> records;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> packages;
        for (size_t i = 0; i < codes.size(); ++i) {
            datakit::KivConfigRecord r;
            r.code = codes[i];
            for (int32_t& p : r.priorities)
                p = (int32_t)i + 1;
            r.fileName = codes[i] + ".KIV";
            records.push_back(r);
            packages.push_back({r.fileName, datakit::BuildKivPackage(packageOf("Game " + codes[i]))});
        }
        dirs.Put("/Res/kiv/KivConfig", datakit::BuildKivConfig(records));
        dirs.Put("/Res/kiv/textures", datakit::BuildKivTextures(packages));
        Kiv_init("/Res/kiv", "/Res/kiv");
        Kiv_enter(0);
        kiv = cKiv::s_kivInstance;
        for (int i = 0; i < 500 && kiv->m_iState != KIV_STATE_MAIN; i++)
            Kiv_update();
        EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
        Frames(4);
        return kiv;
    }
    // Updates and draws.
    void Frames(int n)
    {
        for (int i = 0; i < n; i++) {
            Kiv_update();
            Kiv_draw();
        }
    }
    // The whole screen as one draw without an update leaves it, top row first.
    std::vector<uint8_t> Drawn()
    {
        Kiv_draw();
        const std::vector<qvtest::Rgba> px =
            qvtest::ReadRegion(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H, Graphics2D::VIEWPORT_H);
        std::vector<uint8_t> bytes(px.size() * 4);
        std::memcpy(bytes.data(), px.data(), bytes.size());
        return bytes;
    }
    void Press(int x, int y) { Kiv_touchPressed(0, x, y, 1); }
    void Move(int x, int y) { Kiv_touchMoved(0, x, y); }
    void Release(int x, int y) { Kiv_touchReleased(0, x, y); }
    // A touch that goes down and up at one point, with a frame in between and after.
    void Tap(int x, int y)
    {
        Press(x, y);
        Frames(1);
        Release(x, y);
        Frames(1);
    }
    // Selects tab i (0 best sellers, 1 for you, 2 what's new, 3 catalogue).
    void SelectTab(int i)
    {
        Tap(80 * i + 40, 458);
        Frames(2);
    }
    // Centre of cover i's touch box as last painted.
    CGPoint CoverCentre(int i)
    {
        KivTexture* t = kiv->GetGameList()[i]->GetSplash();
        return {(int)((t->p1[0] + t->p2[0] + t->p3[0] + t->p4[0]) / 4),
                (int)((t->p1[1] + t->p2[1] + t->p3[1] + t->p4[1]) / 4)};
    }

    KivDirs dirs;
    cKiv* kiv = nullptr;
    // The package of each game StartWith writes.
    datakit::KivPackage (*packageOf)(const std::string& name) = ScreenPackage;
};

} // namespace kivtest
