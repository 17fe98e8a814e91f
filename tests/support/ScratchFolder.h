#pragma once
#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

// A path in the system's temporary folder that nothing else uses: not another test of this
// run, nor another run of the suite on the same machine (the name holds the process id, a
// counter and the test's name). It does not exist yet; whoever asked for it removes it.
inline std::filesystem::path ScratchFolder(const std::string& purpose) {
    static std::atomic<unsigned> counter{0};
    std::string test = "outside-a-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("knife-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + test);
    std::filesystem::remove_all(folder);  // left by an earlier process with the same id
    return folder;
}
