#pragma once

// A subsystem plugged into the frame (physics, input, rendering, audio, preferences). The
// engine calls these at their fixed points of the frame; every default does nothing.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Step 4, once per fixed step after FixedUpdate: the physics step and its contact callbacks.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Step 5: sample this frame's input (and deliver UI clicks).
    virtual void SampleInput() {}
    // Step 9: draw the world, then the UI.
    virtual void Render() {}
    // Step 11: show the frame.
    virtual void Present() {}
    // Step 12, the frame's last: everything it changed is in.
    virtual void FrameEnded() {}
    // Step 2, before the old scene is torn down.
    virtual void SceneLoading() {}
    // When the application quits, after every OnApplicationQuit.
    virtual void Quitting() {}
};
