// The state stack of the game object: at most MAX_STATES states; the stack owns
// every state on it except the error state.
#include "Game.h"
#include "GameStates/GS_Error.h"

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
    if (top != _pErrorState)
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
    pState->Create();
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
    if (gxGameState* top = CurrentState()) {
        top->Resume();
        top->OnMouseLeave(0);
    }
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
