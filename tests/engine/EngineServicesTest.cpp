// Statics reset per run, component look-ups, and ticks that follow game time.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "EngineTestWorld.h"
#include "engine/platform/StopSignal.h"

namespace {

int runCounter = 0;
// Initialising this constant is what registers the reset, so it is in place before a test creates
// an Engine.
const bool runCounterRegistered = StaticState::Register([] { runCounter = 0; });

class Marker : public Behaviour {};

TEST(StaticStateTest, EveryNewEngineResetsRegisteredStatics) {
    ASSERT_TRUE(runCounterRegistered);
    // The second pass is the one that proves the reset: the first leaves 41 behind, and only the
    // new Engine can bring it back to 0.
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        EXPECT_EQ(runCounter, 0) << "run " << run;
        runCounter = 41;
    }
}

// In a child process: the handlers stay out of the test binary.
TEST(StaticStateTest, NewEngineForgetsAnEarlierStopRequest) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StopSignal::Install();
        std::raise(SIGTERM);
        // The exit code tells the parent which step failed: 2 when the signal was not recorded, 3
        // when the request outlived the new Engine, 0 when both went well.
        if (!StopSignal::Requested()) ::_exit(2);
        Engine engine;
        ::_exit(StopSignal::Requested() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if SIGTERM killed the child, which would mean that the installed handler did not catch
    // it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(EngineTestWorld, GetComponentInChildrenHonoursInactiveObjects) {
    GameObject* root = GameObject::Create("root");
    GameObject* off = GameObject::Create("off", root->transform());
    GameObject* deep = GameObject::Create("deep", off->transform());
    Marker* hidden = deep->AddComponent<Marker>();
    // Only the parent is switched off. The Marker sits one level below, so the look-up has to take
    // inactive ancestors into account.
    off->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hidden);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);

    GameObject* on = GameObject::Create("on", root->transform());
    Marker* visible = on->AddComponent<Marker>();
    // Added last but expected first: results follow the hierarchy, not the order in which
    // components were added.
    Marker* own = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), own) << "the object itself comes first";
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{own, visible}));
    // Depth first: the whole branch under "off" comes before its later sibling "on".
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{own, hidden, visible}));
}

TEST_F(EngineTestWorld, FindObjectOfTypeSeesLiveSceneObjectsOnly) {
    GameObject* templ = GameObject::CreateTemplate("template");
    templ->AddComponent<Marker>();
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr) << "templates are outside every scene";

    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    Marker* hidden = off->AddComponent<Marker>();
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(true), hidden);

    GameObject* kept = GameObject::Create("kept");
    Marker* persistent = kept->AddComponent<Marker>();
    // The object stays visible to the search after it is marked to survive scene loads.
    Object::DontDestroyOnLoad(kept);
    EXPECT_EQ(FindObjectOfType<Marker>(), persistent);
    // Destroys the component alone. Its object lives on, and the search must miss the Marker at
    // once, without a frame in between.
    Object::DestroyImmediate(persistent);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
}

TEST(TickCountTest, SeededTicksFollowGameTime) {
    EngineOptions options;
    options.tickSeed = 5000;
    Engine engine(options);
    EXPECT_EQ(TickCount(), 5000u);
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    // 60 frames of 1/60 s add 1000 ms to the seed of 5000. The tolerance of one tick absorbs
    // rounding of the summed steps.
    EXPECT_NEAR(static_cast<double>(TickCount()), 6000.0, 1.0);
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_NEAR(static_cast<double>(TickCount()), 6500.0, 1.0);
}

TEST(TickCountTest, SeededRunsReplayExactly) {
    auto ticksAfter = [](int frames) {
        EngineOptions options;
        options.tickSeed = 77;
        Engine engine(options);
        for (int i = 0; i < frames; ++i) engine.RunFrame();
        return TickCount();
    };
    // Each call builds its own Engine and reads the ticks before that Engine is destroyed, so the
    // second run starts from the seed again.
    EXPECT_EQ(ticksAfter(37), ticksAfter(37));
}

TEST(TimeTest, FixedClockAdvancesByTheStepAndRunsFixedSteps) {
    Engine engine;
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    EXPECT_EQ(Time::frameCount(), 60u);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    // Fixed time moves in whole steps, so it may trail game time by up to 0.02 s here; the next
    // check forbids it to run ahead.
    EXPECT_NEAR(Time::fixedTime(), 1.0f, 0.02f + 1e-4f);
    EXPECT_LE(Time::fixedTime(), Time::time() + 1e-6f);
}

}  // namespace
