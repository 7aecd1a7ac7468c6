// The rooftops mission played as in RooftopsPlayer, on the headless surface:
// the batcher ready, the start-up's sprites and the sheets a test names loaded,
// no state on the stack and no finger down; the stack emptied and the fingers
// lifted again afterwards.
#pragma once
#include <initializer_list>

#include "RooftopsPlayer.h"

namespace qvtest {

class RooftopsGlPlayer : public RooftopsPlayer {
protected:
    // The sheets of these sprite slots are loaded beside the start-up's.
    void SetUpWithSprites(std::initializer_list<int> slots);
    void TearDown() override;
};

} // namespace qvtest
