#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;
class Text;
class TweenEvents;

// One moment's celebration on the canvas: its banner, with a line of detail under it, a burst
// of sparks flying out from behind it (none when motion is reduced), and its own sound, which
// follows the sound service's mute switch. It only shows: it waits for nothing and holds up
// nothing of the game.
class Celebration : public Behaviour {
public:
    Ref<TweenEvents> banner;
    Ref<Text> detail;
    std::vector<Ref<TweenEvents>> sparks;
    Ref<AudioSource> sound;
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;

    void Play(const std::string& detailWords);
    // How often Play ran on this load of the scene.
    int played() const { return plays; }

private:
    int plays = 0;
};
