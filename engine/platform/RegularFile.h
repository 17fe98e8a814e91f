#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Whole-file reads of outside input. Only regular files are read, in one pass and up to a size
// no real file of ours comes near, so a folder, a FIFO or /dev/zero given as a file gets a
// message instead of blocking or reading until memory runs out.
class RegularFile {
public:
    static constexpr std::uintmax_t defaultLimit = 16u * 1024u * 1024u;

    // The file's bytes, or nothing with `problem` set to a phrase that follows the file's name
    // ("is a folder", "is not a regular file but a FIFO", "is not a regular file but a character
    // device, through a link to /dev/zero", "is larger than 16 MiB", "cannot be opened (…)").
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& problem,
                                           std::uintmax_t limit = defaultLimit);
    // The first `count` bytes (fewer when the file is shorter), with the same checks as Read.
    static std::optional<std::string> ReadStart(const std::filesystem::path& path, size_t count, std::string& problem);
    // What a file of this st_mode is, for a message: "a FIFO", "a character device", "a symbolic link", …
    static std::string KindOf(unsigned mode);
};
