#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// One folder per fuzzing process, emptied before every input, for loaders that read files.
// It sits in /dev/shm when there is one, so the thousands of writes a second stay in memory.
class FuzzScratchFolder {
public:
    explicit FuzzScratchFolder(const std::string& purpose) {
        std::error_code error;
        const std::filesystem::path shared = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path();
        path = base / ("knife-fuzz-" + purpose + "-" + std::to_string(::getpid()));
        Empty();
    }
    ~FuzzScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    void Empty() const {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }

    std::filesystem::path Write(const std::string& fileName, const uint8_t* data, size_t size) const {
        const std::filesystem::path file = path / fileName;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};
