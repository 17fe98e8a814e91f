#pragma once
#include <stdexcept>
#include <string>

// A folder's lock file is not a file of its own that the game may write (a link, a second name of
// another file, a FIFO, a folder): locking or writing it would reach something else. The message
// names the lock file and what it is: "the lock file /home/ada/.local/share/game/instance.lock is
// a symbolic link; only a regular file of the folder's own is used as a lock: remove it and start
// again".
class LockFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
