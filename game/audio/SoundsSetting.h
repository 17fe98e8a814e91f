#pragma once
#include "engine/core/Core.h"

// The settings panel's music button, shown as one of two faces (music on / music off). Each
// scene with the panel creates its own; the newest one is registered in `instance`.
class SoundsSetting : public Behaviour {
public:
    // The most recently created panel (reads null once its scene is gone).
    static Ref<SoundsSetting> instance;

    Ref<GameObject> MusicOn;   // face shown while music is on
    Ref<GameObject> MusicOff;  // face shown while music is off

    // Shows the face that matches the stored music switch; changes no sound.
    void CheckSoundIsOnOff();
    // The music button: flips the switch the visible face shows.
    void ControlMusic_Volume();
    // Shows MusicOn when `musicOn`, MusicOff otherwise.
    void ShowMusicFaces(bool musicOn);

    void Awake() override;

private:
    static const bool staticsRegistered;
};
