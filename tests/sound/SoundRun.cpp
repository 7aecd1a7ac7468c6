/*
 * Runs a test's step function once per timer period inside a headless platform application, and
 * gives tests a temporary resource folder. RunFrames stores the period, frame limit and step in a
 * file-level spec, reconfigures the platform while keeping its folders, and executes FrameApp.
 * FrameApp restarts its one-shot timer after each step until the step returns false or the limit
 * is reached, then terminates, which ends Execute. ResFolder sets s_resDir so later RunFrames
 * calls keep its folder.
 */
#include "SoundRun.h"

#include "media/AudioEngine.h"
#include "osp/App.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Osp::Base;

namespace soundtest {
namespace {

struct RunSpec {
    int period;
    int maxFrames;
    // Points at the caller's function, which stays alive because Execute runs inside RunFrames.
    const std::function<bool(int)>* step;
};
RunSpec s_spec;

class FrameApp : public Osp::App::Application, public Runtime::ITimerEventListener {
public:
    static Osp::App::Application* Create() { return new FrameApp(); }
    bool OnAppInitializing(Osp::App::AppRegistry&) override { return !IsFailed(m_timer.Construct(*this)); }
    bool OnAppTerminating(Osp::App::AppRegistry&, bool) override { return true; }
    void OnForeground() override { m_timer.Start(s_spec.period); }
    void OnTimerExpired(Runtime::Timer&) override
    {
        // With maxFrames 3, steps 0, 1 and 2 run, and the third step leaves m_frame at 3, which
        // ends the app.
        if ((*s_spec.step)(m_frame++) && m_frame < s_spec.maxFrames)
            m_timer.Start(s_spec.period);
        else
            Terminate();
    }

private:
    Runtime::Timer m_timer;
    int m_frame = 0;
};

std::string s_resDir;

} // namespace

void RunFrames(int periodMs, int maxFrames, const std::function<bool(int frame)>& step)
{
    s_spec = RunSpec{periodMs, maxFrames, &step};
    // The folders configured so far stay (a test world's "/Res" and "/Home");
    // a ResFolder's "/Res" replaces them.
    const Platform::Config& now = Platform::GetConfig();
    // The folder from a live ResFolder takes precedence over the configured one. The strings live
    // until Execute returns, so the c_str pointers stay valid.
    const std::string res = !s_resDir.empty() ? s_resDir : now.resDir ? now.resDir : "";
    const std::string home = now.homeDir ? now.homeDir : "";
    Platform::Config c;
    c.headless = true;
    c.resDir = res.empty() ? nullptr : res.c_str();
    c.homeDir = home.empty() ? nullptr : home.c_str();
    Platform::Configure(c);
    ASSERT_EQ(Osp::App::Application::Execute(FrameApp::Create, nullptr), E_SUCCESS);
}

ResFolder::ResFolder()
{
    // mkdtemp fills in the pattern. If it fails, the path stays empty.
    char pattern[] = "/tmp/qv_sound_XXXXXX";
    const char* dir = mkdtemp(pattern);
    m_path = dir ? dir : "";
    s_resDir = m_path;
    Platform::Config c;
    c.headless = true;
    c.resDir = m_path.c_str();
    Platform::Configure(c);
}

ResFolder::~ResFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    s_resDir.clear();
    // Resets the platform to a default configuration once the folder is gone.
    Platform::Configure(Platform::Config());
}

int TakePeakLevel()
{
    return Platform::Media::TakePeakLevel();
}

} // namespace soundtest
