#pragma once

// A subsystem plugged into the frame (physics, input, rendering, audio, preferences). The
// engine calls these at their fixed points of the frame; every default does nothing.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Frame step 4 FixedSteps (Engine.h), once per fixed step after FixedUpdate: the physics
    // step and its contact callbacks.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Frame step 5 Input: sample this frame's input (and deliver UI clicks).
    virtual void SampleInput() {}
    // Frame step 10 Render: draw the world, then the UI.
    virtual void Render() {}
    // Frame step 12 Present: show the frame.
    virtual void Present() {}
    // Frame step 14 FrameEnded, the frame's last: everything it changed is in.
    virtual void FrameEnded() {}
    // Frame step 2 SceneLoad, before the old scene is torn down.
    virtual void SceneLoading() {}
    // When the application quits, after every OnApplicationQuit.
    virtual void Quitting() {}
};
