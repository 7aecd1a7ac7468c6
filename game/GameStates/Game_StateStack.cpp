// The state stack of the game object: at most MAX_STATES states; the stack owns
// every state on it except the error state.
#include "Game.h"
#include "GameStates/GS_Error.h"
#include "GameStates/StateCall.h"

namespace {
// The calls the stack is making into states (a Create, a Resume), innermost last.
// A state popped during one is marked, and deleted when its last call returns.
struct StateCall {
    gxGameState* state;
    bool popped;
    bool owned; // popped from the stack, which owned it: deleted at the end
};
enum { MAX_STATE_CALLS = 2 * MAX_STATES };
StateCall s_calls[MAX_STATE_CALLS];
int s_nCalls = 0;

// Marks a popped state that is in a call; false when it is in none.
bool MarkPoppedInCall(gxGameState* state, bool owned)
{
    bool inCall = false;
    for (int i = 0; i < s_nCalls; ++i) {
        if (s_calls[i].state == state) {
            s_calls[i].popped = true;
            s_calls[i].owned = owned;
            inCall = true;
        }
    }
    return inCall;
}

bool BeginCall(gxGameState* state)
{
    if (s_nCalls >= MAX_STATE_CALLS)
        return false;
    s_calls[s_nCalls++] = {state, false, false};
    return true;
}

// Ends the innermost call; false when its state was popped during it.
bool EndCall()
{
    const StateCall call = s_calls[--s_nCalls];
    for (int i = 0; i < s_nCalls; ++i)
        if (s_calls[i].state == call.state)
            return !call.popped; // an outer call still runs in it
    if (call.popped && call.owned)
        delete call.state;
    return !call.popped;
}
} // namespace

bool ResumeState(gxGameState* state)
{
    if (!BeginCall(state)) {
        state->Resume();
        return true;
    }
    state->Resume();
    return EndCall();
}

gxGameState* cGame::CurrentState()
{
    return _nStateIndex >= 0 ? _pStateStack[_nStateIndex] : nullptr;
}

gxGameState* cGame::PopTopState()
{
    if (_nStateIndex < 0)
        return nullptr;
    gxGameState* top = _pStateStack[_nStateIndex];
    _pStateStack[_nStateIndex--] = nullptr;
    top->Release();
    const bool owned = top != _pErrorState;
    if (!MarkPoppedInCall(top, owned) && owned)
        delete top;
    return top;
}

void cGame::PushState(gxGameState* pState)
{
    // A missing state, or no room for it, shows the error state instead.
    if (!pState || _nStateIndex + 1 >= MAX_STATES) {
        if (pState && pState != _pErrorState)
            delete pState;
        ClearStateStack();
        pState = _pErrorState;
        if (!pState)
            return;
    }
    _pStateStack[++_nStateIndex] = pState;
    const bool tracked = BeginCall(pState);
    pState->Create();
    if (tracked)
        EndCall();
}

void cGame::ChangeState(gxGameState* pState)
{
    if (_nStateIndex < 0) {
        if (pState && pState != _pErrorState)
            delete pState;
        PushState(nullptr);
        return;
    }
    PopTopState();
    PushState(pState);
}

void cGame::PopState()
{
    if (!PopTopState())
        return;
    gxGameState* top = CurrentState();
    if (top && ResumeState(top))
        top->OnMouseLeave(0);
}

void cGame::ClearStateStack()
{
    while (_nStateIndex >= 0)
        PopState();
}

void cGame::SetExitErrorMode()
{
    PushState(_pErrorState);
}
