#pragma once
#include <string>

// What the moments have already celebrated, in the preference store, so that each is
// celebrated once however often the game restarts. Forced to disk at once, as the knives are.
class CelebratedMoments {
public:
    static inline const std::string firstStageClearedKey = "MomentFirstStageCleared";
    static inline const std::string firstBossBeatenKey = "MomentFirstBossBeaten";
    // The number (in the boss table) of the last fifth boss celebrated.
    static inline const std::string fifthBossKey = "MomentFifthBoss";
    // The best stage at the end of the last attempt.
    static inline const std::string bestStageKey = "MomentBestStage";

    // True, and remembered, the first time it is asked for `key`.
    static bool FirstTime(const std::string& key);
    // True, and `value` remembered, when `value` is above the one remembered under `key` (0
    // when none is).
    static bool Beyond(const std::string& key, int value);
    static int Remembered(const std::string& key);
};
