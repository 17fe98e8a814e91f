#pragma once
#include <string>

// Who the running application is, as the program tells the engine.
struct ApplicationIdentity {
    // Short lower-case name: the log's prefix and the name of its data, cache and asset folders.
    std::string name;
    // What the player reads: the window's title.
    std::string title;
    // Reverse-domain identifier, e.g. "org.example.game" (store pages, desktop files).
    std::string identifier;
};
