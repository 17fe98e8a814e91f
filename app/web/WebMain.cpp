#include <emscripten.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "BrowserRun.h"
#include "QueryOptions.h"
#include "engine/core/Log.h"

namespace {
std::unique_ptr<BrowserRun> run;

// clang-format off
EM_JS(int, knife_query_length, (), { return lengthBytesUTF8(location.search); })
// clang-format on
// clang-format off
EM_JS(void, knife_query, (char* buffer, int size), { stringToUTF8(location.search, buffer, size); })
// clang-format on

std::string PageQuery() {
    std::string query(knife_query_length() + 1, '\0');
    knife_query(query.data(), int(query.size()));
    query.pop_back();
    return query;
}

void StartWhenSavesAreLoaded() { run->Start(); }
}  // namespace

// The page calls this when another tab takes the game over.
extern "C" EMSCRIPTEN_KEEPALIVE void knife_leave() {
    if (run) run->Leave();
}

// The bytes the allocator hands out now, for the long-run memory figures (tests/web/heap.js):
// the wasm heap only grows, so its size alone cannot tell a leak from a peak.
extern "C" EMSCRIPTEN_KEEPALIVE double knife_heap_in_use() { return double(mallinfo().uordblks); }

// The browser calls main once the page's files are loaded; the run itself starts when the saves
// are back from IndexedDB, and lives on after main returns.
int main() {
    std::vector<std::string> ignored;
    std::vector<std::string> arguments = QueryOptions::ToArguments(PageQuery(), ignored);
    for (const std::string& pair : ignored) Log::Warning("ignoring the page option '" + pair + "'");
    run = std::make_unique<BrowserRun>(std::move(arguments));
    IndexedDbFolder::Mount(BrowserRun::kDataFolder, StartWhenSavesAreLoaded);
    return 0;
}
