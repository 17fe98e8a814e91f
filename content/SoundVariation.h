#pragma once
#include <map>
#include <string>

#include "engine/audio/PlayVariation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/RandomGenerator.h"

class AudioClip;

// Makes the repeated effects of the sound service differ a little from play to play, without
// the service knowing: it answers the service's audio source as each one-shot starts. A clip
// with a spread plays at a pitch up to `pitch` either side of its own, and its pitch rises by up
// to `riseOverStage` as the stage's knives run out. The level is left alone: each play sounds at
// the volume scale the service gave it. The draws come from a generator of its
// own, seeded from the tick count (which --seed replays), so the game's random numbers are
// untouched. Add it to the service's object before the service, which may remove a duplicate.
class SoundVariation : public Behaviour {
public:
    struct Spread {
        float pitch = 0;          // fraction of the clip's pitch, either way
        float riseOverStage = 0;  // fraction of pitch added once every knife is thrown
    };

    // By clip name; clips not listed play as recorded.
    std::map<std::string, Spread> spreads;

    void Awake() override;
    void OnDestroy() override;

    PlayVariation Vary(const AudioClip& clip);
    // 0 when the stage's first knife is still to throw, 1 when its last is thrown; 0 off stage.
    static float StageProgress();

private:
    RandomGenerator generator;
};
