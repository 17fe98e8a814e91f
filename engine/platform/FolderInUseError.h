#pragma once
#include <stdexcept>
#include <string>

// Another running process holds the lock of a folder (see FolderLock). The message names the
// folder and, when known, that process: "another instance (process 4242) is already using the
// folder /home/ada/.local/share/game; only one instance at a time may use it".
class FolderInUseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
