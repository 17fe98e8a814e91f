/*
 * Builds four candidate paths for a picture name, densest first, without looking at the disk.
 */
#include "content/PictureFiles.h"

std::vector<PictureFiles::Candidate> PictureFiles::Candidates(const std::string& name) {
    return {{"art/" + name + "-3x.png", 3.0f},
            {"art/" + name + "-2x.png", 2.0f},
            {"art/" + name + "-1.5x.png", 1.5f},
            {"art/" + name + ".png", 1.0f}};
}
