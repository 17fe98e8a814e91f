/*
 * Shares a message and a file from the page through the browser's share sheet, or else through a
 * download link and the clipboard. The C++ method passes its strings to a script, which reads the
 * file out of emscripten's file system into a File object. When that read fails, the text is
 * shared alone.
 */
#include "engine/platform/web/WebShareSheet.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace {
// clang-format off
EM_JS(void, engine_share_sheet, (const char* textPointer, const char* pathPointer, const char* typePointer,
                          const char* logPrefix), {
    var text = UTF8ToString(textPointer);
    var path = UTF8ToString(pathPointer);
    var type = UTF8ToString(typePointer);
    var name = path.split("/").pop() || "picture";
    var file = null;
    try {
        file = new File([FS.readFile(path)], name, {
            type:
                type
        });
    } catch (error) {
        console.warn(UTF8ToString(logPrefix) + "nothing to share at " + path);
    }
    var note = Module.engineNote || function(message) { console.log(message); };
    var offerDownload = function() {
        if (file) {
            var link = document.createElement("a");
            link.href = URL.createObjectURL(file);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The click only starts the download, so the object's address stays valid for ten more
            // seconds before its memory is released.
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        }
        // A missing clipboard becomes a rejected promise, so it ends in the same handler as a
        // refused copy; without a file, the note then shows the message itself.
        var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(text)
                                                                          : Promise.reject();
        copied.then(
            function() { note(file ? "Picture saved, message copied" : "Message copied"); },
            function() { note(file ? "Picture saved" : text); });
    };
    var payload = file ? {text : text, files : [file]} : {text : text};
    if (navigator.share && (!navigator.canShare || navigator.canShare(payload))) {
        navigator.share(payload).catch(function(error) {
            // Closing the share sheet is the player's choice, not a failure.
            if (error&& error.name !== "AbortError") offerDownload();
        });
    } else {
        offerDownload();
    }
})
// clang-format on
}  // namespace

void WebShareSheet::Share(const std::string& text, const std::string& filePath, const std::string& mimeType) {
    engine_share_sheet(text.c_str(), filePath.c_str(), mimeType.c_str(), Log::LinePrefix().c_str());
}
