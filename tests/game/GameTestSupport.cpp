/*
 * RecordingState is a gxMenu used in tests that appends "name:event" to an optional log from each
 * lifecycle and touch callback. It can be set to change the stack once: popping in Create or
 * Resume, or changing to a prepared state in Update or OnMouseEnter. s_live counts the instances
 * that are alive.
 */
#include "GameTestSupport.h"

int RecordingState::s_live = 0;

RecordingState::RecordingState(std::vector<std::string>* log, const char* name) : gxMenu(0), m_log(log), m_name(name)
{
    ++s_live;
}

RecordingState::~RecordingState()
{
    --s_live;
}

void RecordingState::Note(const std::string& what)
{
    // Without a log, notes are dropped.
    if (m_log)
        m_log->push_back(m_name + ":" + what);
}

int RecordingState::Create()
{
    Note("create");
    if (popInCreate) {
        pGame->PopState();
        Note("after pop");
    }
    return 0;
}

void RecordingState::Release()
{
    Note("release");
}

void RecordingState::Update()
{
    Note("update");
    if (replaceWithInUpdate) {
        gxGameState* next = replaceWithInUpdate;
        // The pointer is cleared before the change so the new state is handed over only once, and
        // the early return skips gxMenu::Update for the state that was just replaced.
        replaceWithInUpdate = nullptr;
        pGame->ChangeState(next);
        return;
    }
    gxMenu::Update();
}

void RecordingState::Render()
{
    Note("render");
}

void RecordingState::Resume()
{
    Note("resume");
    if (popInResume) {
        pGame->PopState();
        Note("after pop");
    }
    gxMenu::Resume();
}

void RecordingState::OnMouseEnter(int id, bool pressed)
{
    Note("enter " + std::to_string(id) + (pressed ? " pressed" : ""));
    if (replaceWithOnTouch) {
        gxGameState* next = replaceWithOnTouch;
        // As in Update, the prepared state is handed over only once, and the base handler is
        // skipped after the change.
        replaceWithOnTouch = nullptr;
        pGame->ChangeState(next);
        return;
    }
    gxMenu::OnMouseEnter(id, pressed);
}

void RecordingState::OnMouseLeave(int id)
{
    Note("leave " + std::to_string(id));
    gxMenu::OnMouseLeave(id);
}

void RecordingState::OnMouseAction(int id)
{
    Note("action " + std::to_string(id));
    gxMenu::OnMouseAction(id);
}

void RecordingState::OnMouseDrag(int id, int dx, int dy, int dt)
{
    Note("drag " + std::to_string(id) + " " + std::to_string(dx) + "," + std::to_string(dy) + " in " +
         std::to_string(dt));
}

void RecordingState::DoAction(int id, int flags)
{
    Note("do " + std::to_string(id) + " " + std::to_string(flags));
}
