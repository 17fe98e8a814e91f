/*
 * Keeps one rising number per key in PlayerPrefs; a first time is simply the step from 0, the
 * absent value, to 1.
 */
#include "game/fx/CelebratedMoments.h"

#include "engine/platform/PlayerPrefs.h"

bool CelebratedMoments::FirstTime(const std::string& key) { return Beyond(key, 1); }

bool CelebratedMoments::Beyond(const std::string& key, int value) {
    if (value <= Remembered(key)) return false;
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
    return true;
}

int CelebratedMoments::Remembered(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
