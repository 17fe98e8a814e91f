#include "engine/platform/web/IndexedDbFolder.h"

#include <emscripten.h>

#include <cstdint>
#include <map>

#include "engine/core/Log.h"

namespace {
// The page hears of the store through Module.engineStorageEvent(kind): "unavailable" (nothing
// can be read, so nothing is written: a write would drop what is stored), "failed" (a save did
// not reach IndexedDB; it is tried again) and "saved" (stored again after failing). It reads
// engineStorage.busy to know when everything is stored.

// Writes run one at a time; a change during a write is written once it finishes. A write that
// fails (quota, storage cleared under the page) is tried again later on a new connection, the
// old one may be closed for good.
// clang-format off
EM_JS(void, engine_idb_persist, (const char* folder, const char* logPrefix), {
    var prefix = UTF8ToString(logPrefix);
    var path = UTF8ToString(folder);
    var storage = Module.engineStorage;
    var tell = function(kind) { if (Module.engineStorageEvent) Module.engineStorageEvent(kind); };
    if (!storage || storage.unavailable) return;
    // The page asks the browser to keep its storage when there is first something to keep.
    if (Module.engineFirstSave) {
        Module.engineFirstSave();
        Module.engineFirstSave = null;
    }
    if (storage.busy) {
        storage.again = true;
        return;
    }
    storage.busy = true;
    var write = function() {
        storage.again = false;
        var written = function(error) {
            if (error) {
                console.warn(prefix + "saving to IndexedDB failed (" + error + "); trying again");
                if (!storage.failing) tell("failed");
                storage.failing = true;
                delete IDBFS.dbs[path];
                storage.retryWait = Math.min(30000, (storage.retryWait || 500) * 2);
                setTimeout(write, storage.retryWait);
                return;
            }
            if (storage.failing) tell("saved");
            storage.failing = false;
            storage.retryWait = 0;
            if (storage.again) write();
            else storage.busy = false;
        };
        try {
            FS.syncfs(false, written);
        } catch (error) {
            written(error);
        }
    };
    write();
})
// clang-format on

// `ready` is a function's index in the module's table (EM_JS takes no function pointers).
// clang-format off
EM_JS(void, engine_idb_mount, (const char* folder, intptr_t ready, const char* logPrefix), {
    var prefix = UTF8ToString(logPrefix);
    var path = UTF8ToString(folder);
    var storage = Module.engineStorage = {busy : true, again : false, unavailable : false, failing : false};
    var tell = function(kind) { if (Module.engineStorageEvent) Module.engineStorageEvent(kind); };
    var started = false;
    var read = function(error) {
        if (started) return;
        started = true;
        if (error) {
            console.warn(prefix + "saved data could not be read from IndexedDB (" + error + "); playing without saves");
            storage.unavailable = true;
            tell("unavailable");
        }
        storage.busy = false;
        wasmTable.get(ready)();
    };
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    try {
        FS.syncfs(true, read);
    } catch (error) {
        read(error);
    }
})
// clang-format on
// FS.syncfs reads IndexedDB before it writes, and a page being unloaded never gets to the write.
// Here the folder's files go in IDBFS's own form into one transaction, opened and committed
// within the caller's event handler; the next syncfs finds them stored (and carries deletions).
// clang-format off
EM_JS(void, engine_idb_store_files_now, (const char* folder, const char* logPrefix), {
    var path = UTF8ToString(folder);
    var db = IDBFS.dbs[path];
    var storage = Module.engineStorage;
    if (!db || !storage || storage.unavailable) return;  // not read back: nothing of this page to keep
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
        console.warn(UTF8ToString(logPrefix) + "saving to IndexedDB failed: " + error);
        delete IDBFS.dbs[path];
    }
})
// clang-format on

// clang-format off
EM_JS(void, engine_idb_on_page_leaving, (intptr_t leaving, void* context), {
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
    engine_idb_on_page_leaving(reinterpret_cast<intptr_t>(leaving), context);
}

void IndexedDbFolder::Mount(const std::filesystem::path& folder, void (*ready)()) {
    engine_idb_mount(folder.c_str(), reinterpret_cast<intptr_t>(ready), Log::LinePrefix().c_str());
}

void IndexedDbFolder::PersistNow() {
    engine_idb_store_files_now(folder.c_str(), Log::LinePrefix().c_str());
    PersistIfChanged();
}

void IndexedDbFolder::PersistIfChanged() {
    std::string now = Signature();
    if (now == persisted) return;
    persisted = now;
    engine_idb_persist(folder.c_str(), Log::LinePrefix().c_str());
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
