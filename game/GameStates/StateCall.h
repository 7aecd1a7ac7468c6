// Calls from the state stack into a state that may pop the state itself, as a
// resume that completes a held Back does: a state popped during such a call is
// deleted only once the call has returned, so the rest of the call never runs on
// a freed object.
#pragma once

class gxGameState;

// Resumes the state; false when the resume took it off the stack.
bool ResumeState(gxGameState* state);
