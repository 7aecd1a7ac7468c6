// The sample data set's tests' set-up: the portrait headless context, the built
// sample data as "/Res" and a fresh temporary "/Home" on the headless platform.
// Tear-down frees the library's strings and removes the home folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "GlTestContext.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/KivcStr.h"
#include "platform/Platform.h"

class KivSampleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        static qvtest::GlTestContext context(Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
        ASSERT_TRUE(context.ok());
        char pattern[] = "/tmp/qv_kiv_home_XXXXXX";
        m_home = mkdtemp(pattern);
        Platform::Config config;
        config.resDir = QV_SAMPLE_DATA_DIR;
        config.homeDir = m_home.c_str();
        config.headless = true;
        Platform::Configure(config);
    }
    void TearDown() override
    {
        KivcStr::Free();
        std::filesystem::remove_all(m_home);
    }
    std::string m_home;
};
