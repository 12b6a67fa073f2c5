#pragma once
// Whether the persistent data folder can hold the game's files (prefs.json, log.txt, the
// analytics file). Checked once at start, so that an unusable folder is named in one error line
// rather than failing quietly file by file.

#include <string>

enum class DataFolderUse {
    ReadWrite,  // created when missing; the game keeps its files there
    ReadOnly,   // it exists and can be read, but nothing may be written in it
    None,       // it cannot be made or read (a file in its place, no permission ...)
};

struct DataFolderCheck {
    DataFolderUse use = DataFolderUse::ReadWrite;
    std::string problem;  // what is wrong, for the log line; empty when ReadWrite
};

// Creates `folder` when it is missing and tries writing a small file in it. An empty path is
// memory only and counts as ReadWrite.
DataFolderCheck CheckDataFolder(const std::string& folder);
