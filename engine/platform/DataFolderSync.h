#pragma once
// Where the data folder has a copy kept elsewhere, that copy learns here when a file in the
// folder has been committed: a browser keeps the folder in memory and copies it to IndexedDB.
// The save store calls Committed() after every set that reached its file, the analytics log
// after every line it wrote. Without a listener (the desktop, headless runs, tests) nothing
// happens: there the folder is on disk already.
#include <functional>

namespace engine {

class DataFolderSync {
public:
    // Replaces the listener; an empty one removes it.
    static void SetListener(std::function<void()> listener);
    // Tells the listener, if any, that the folder's files changed and are consistent now.
    static void Committed();
};

}  // namespace engine
