#pragma once
#include <filesystem>
#include <memory>

class FolderLock;

// A replay's own data folder, "<temporary folder>/knifegame-replay-XXXXXX", for the recorded
// preferences; it goes, with all in it, when the replay ends. It is locked from the moment it
// is made, before the preferences are written into it (the game's preference store shares the
// lock). So a replay folder that holds preferences under a lock nobody holds was left by a
// replay that was killed, and the next replay removes it.
class ReplayScratchFolder {
public:
    // Removes the player's abandoned replay folders, then makes and locks a new one. Throws
    // std::filesystem::filesystem_error when none can be made.
    static std::unique_ptr<ReplayScratchFolder> Make();
    ~ReplayScratchFolder();
    ReplayScratchFolder(const ReplayScratchFolder&) = delete;
    ReplayScratchFolder& operator=(const ReplayScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

    static constexpr const char* namePrefix = "knifegame-replay-";

private:
    explicit ReplayScratchFolder(std::filesystem::path made);
    static void RemoveAbandoned(const std::filesystem::path& temporary);

    std::filesystem::path folder;
    std::shared_ptr<FolderLock> lock;
};
