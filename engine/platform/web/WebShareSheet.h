#pragma once
#include "engine/platform/ShareSheet.h"

// The browser's share: the Web Share API with the file where the browser can share files
// (phones); elsewhere the file is offered as a download and the message goes to the clipboard,
// with a short note on the page saying so.
class WebShareSheet : public ShareSheet {
public:
    void Share(const std::string& text, const std::string& filePath, const std::string& mimeType) override;
};
