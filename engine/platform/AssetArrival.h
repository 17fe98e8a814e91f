#pragma once
#include <string>

// Whether an asset file has reached this machine yet. A browser's first visit fetches the art
// and sounds the first screens need before the game starts and the rest in the background,
// adding them to the file system as they come; natively every file is there from the start.
// A file that never comes is not "on its way": asking for it answers true, and its loader
// reports it as missing.
class AssetArrival {
public:
    // relative as for Assets::Path, e.g. "art/boss_00.png".
    static bool HasArrived(const std::string& relative);
};
