#pragma once
#include <memory>

#include "engine/core/Behaviour.h"

class AudioClip;

// Gives boss stages a music loop of their own: while the board holds a boss, the settings
// panel's music source (which owns the music and its switch) plays `bossLoop`, otherwise
// `stageLoop`. Swapping restarts the source only if it was playing, so music that is switched
// off stays off and a muted source keeps its silence; the switch's own restart then plays
// whichever loop is set.
class StageMusic : public Behaviour {
public:
    std::shared_ptr<AudioClip> stageLoop, bossLoop;

    void Update() override;
};
