#include "engine/platform/web/IndexedDbFolder.h"

#include <emscripten.h>

#include <cstdint>
#include <map>

#include "engine/core/Log.h"

namespace {
// Writes run one at a time; a change during a write is written once it finishes. The page reads
// knifeStorage.busy to know when everything is stored.
// clang-format off
EM_JS(void, knife_idb_persist, (const char* logPrefix), {
    var prefix = UTF8ToString(logPrefix);
    var storage = Module.knifeStorage;
    // The page asks the browser to keep its storage when there is first something to keep.
    if (Module.knifeFirstSave) {
        Module.knifeFirstSave();
        Module.knifeFirstSave = null;
    }
    if (storage.busy) {
        storage.again = true;
        return;
    }
    storage.busy = true;
    var write = function() {
        FS.syncfs(
            false, function(error) {
                if (error) console.warn(prefix + "saving to IndexedDB failed: " + error);
                if (storage.again) {
                    storage.again = false;
                    write();
                } else {
                    storage.busy = false;
                }
            });
    };
    write();
})
// clang-format on

// `ready` is a function's index in the module's table (EM_JS takes no function pointers).
// clang-format off
EM_JS(void, knife_idb_mount, (const char* folder, intptr_t ready, const char* logPrefix), {
    var prefix = UTF8ToString(logPrefix);
    var path = UTF8ToString(folder);
    Module.knifeStorage = {busy : true, again : false};
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(
        true, function(error) {
            if (error) console.warn(prefix + "saved data could not be read from IndexedDB: " + error);
            Module.knifeStorage.busy = false;
            wasmTable.get(ready)();
        });
})
// clang-format on
// FS.syncfs reads IndexedDB before it writes, and a page being unloaded never gets to the write.
// Here the folder's files go in IDBFS's own form into one transaction, opened and committed
// within the caller's event handler; the next syncfs finds them stored (and carries deletions).
// clang-format off
EM_JS(void, knife_idb_store_files_now, (const char* folder), {
    var path = UTF8ToString(folder);
    var db = IDBFS.dbs[path];
    if (!db) return;  // not read back yet: nothing of this page to keep
    try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        FS.readdir(path).forEach(function(name) {
            var file = path + "/" + name;
            var stat = FS.stat(file);
            if (!FS.isFile(stat.mode)) return;
            var contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(file).node);
            store.put({timestamp : stat.mtime, mode : stat.mode, contents : contents}, file);
        });
        if (transaction.commit) transaction.commit();
    } catch (error) {
        console.warn("knifegame: saving to IndexedDB failed: " + error);
    }
})
// clang-format on

// clang-format off
EM_JS(void, knife_idb_on_page_leaving, (intptr_t leaving, void* context), {
    var call = function() { wasmTable.get(leaving)(context); };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") call();
    });
    window.addEventListener("pagehide", call);
    document.addEventListener("freeze", call);
})
// clang-format on
}  // namespace

void IndexedDbFolder::OnPageLeaving(void (*leaving)(void*), void* context) {
    knife_idb_on_page_leaving(reinterpret_cast<intptr_t>(leaving), context);
}

void IndexedDbFolder::Mount(const std::filesystem::path& folder, void (*ready)()) {
    knife_idb_mount(folder.c_str(), reinterpret_cast<intptr_t>(ready), Log::LinePrefix().c_str());
}

void IndexedDbFolder::PersistNow() {
    knife_idb_store_files_now(folder.c_str());
    PersistIfChanged();
}

void IndexedDbFolder::PersistIfChanged() {
    std::string now = Signature();
    if (now == persisted) return;
    persisted = now;
    knife_idb_persist(Log::LinePrefix().c_str());
}

std::string IndexedDbFolder::Signature() const {
    // Sorted by name, so the order the folder lists its entries in does not count as a change.
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::error_code statError;
        auto size = static_cast<unsigned long long>(entry.is_regular_file(statError) ? entry.file_size(statError) : 0);
        auto written = static_cast<long long>(entry.last_write_time(statError).time_since_epoch().count());
        entries[entry.path().string()] = std::to_string(size) + "@" + std::to_string(written);
    }
    std::string signature;
    for (const auto& [name, stamp] : entries) signature += name + "=" + stamp + "\n";
    return signature;
}
