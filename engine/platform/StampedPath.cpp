/*
 * Builds file names from the local time and probes the disk for the first one not taken.
 */
#include "engine/platform/StampedPath.h"

#include <ctime>

std::string StampedPath::LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path StampedPath::Unused(const std::string& prefix, const std::string& extension) {
    const std::string base = prefix + LocalNow();
    std::filesystem::path candidate = base + extension;
    // symlink_status does not follow links, so a dangling link counts as taken too. The stamp in
    // `base` stays fixed while the number rises: -1, then -2.
    std::error_code error;
    // An error reads as "not there", so an unsearchable folder cannot loop forever here.
    for (int number = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++number)
        candidate = base + "-" + std::to_string(number) + extension;
    return candidate;
}
