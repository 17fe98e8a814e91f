#pragma once
#include <string>

// What the page's tests read of the shown interface, as JSON: the frame's pixel size, the
// device's safe area, and every shown button and label (labels with their text), each with its
// object path and its rectangle in frame pixels (origin bottom-left, the safe area's frame). The page calls
// knife_describe_ui() (exported) when it wants it; nothing is computed per frame.
class UiReport {
public:
    static std::string Describe();
};
