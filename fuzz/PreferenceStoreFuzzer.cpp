// Any bytes as prefs.json: the store must start (empty or with the good values), keep the
// original bytes (in place or set aside), save, and read its own file back without complaint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t CountFiles(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

bool OriginalKept(const std::filesystem::path& folder, const std::string& original) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (ReadFile(entry.path()) == original) return true;
    }
    return false;
}

void Require(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](Log::Level, const std::string&) {});  // a warning per damaged input is noise here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchFolder scratch("prefs");
    scratch.Empty();
    const std::string original(reinterpret_cast<const char*>(data), size);
    scratch.Write("prefs.json", data, size);

    std::string saved;
    {
        PreferenceStore store(scratch.Path());
        Require(OriginalKept(scratch.Path(), original));
        Require(store.Save());
        saved = ReadFile(store.FilePath());
    }
    const size_t filesAfterFirstRun = CountFiles(scratch.Path());
    PreferenceStore reloaded(scratch.Path());
    Require(CountFiles(scratch.Path()) == filesAfterFirstRun);  // its own file is never set aside
    Require(reloaded.Save());
    Require(ReadFile(reloaded.FilePath()) == saved);
    return 0;
}
