/*
 * Builds a picture name's possible paths, densest first, without touching the disk, and separately
 * lists the PNG files the art folder really holds.
 */
#include "content/PictureFiles.h"

#include <algorithm>

std::vector<PictureFiles::Candidate> PictureFiles::Candidates(const std::string& name) {
    return {{"art/" + name + "-3x.png", 3.0f},
            {"art/" + name + "-2x.png", 2.0f},
            {"art/" + name + "-1.5x.png", 1.5f},
            {"art/" + name + ".png", 1.0f}};
}

std::vector<std::string> PictureFiles::Present(const std::filesystem::path& root) {
    std::vector<std::string> present;
    std::error_code error;
    // The error_code overloads do not throw: a missing folder gives an empty list.
    for (std::filesystem::directory_iterator file(root / "art", error), end; !error && file != end;
         file.increment(error))
        if (file->path().extension() == ".png") present.push_back("art/" + file->path().filename().string());
    std::sort(present.begin(), present.end());
    return present;
}
