/*
 * Finds out what a folder allows by trying it. CheckDataFolder goes from existence through
 * creation to reading, and the first step that fails decides the answer; CanWriteIn's trial file
 * comes last, so its failure means the folder can at least be read.
 */
#include "app/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Writing a file is the only sure test: permissions, read-only mounts and full disks all show.
bool CanWriteIn(const fs::path& folder, std::string& why) {
    fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    // O_EXCL refuses a name that already exists, so the unlink below removes only the file made
    // here.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, "x", 1) == 1;
    // errno is read before close and unlink, which may overwrite it.
    if (!ok) why = std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

}  // namespace

DataFolderCheck CheckDataFolder(const std::string& folder) {
    DataFolderCheck check;
    // The default result stands: ReadWrite with no problem, and the disk isn't touched.
    if (folder.empty()) return check;
    fs::path path(folder);
    std::error_code ec;
    bool exists = fs::exists(path, ec);
    if (exists && !fs::is_directory(path, ec)) {
        check = {DataFolderUse::None, "something that is not a folder is in its place"};
    } else if (!exists && !fs::create_directories(path, ec)) {
        check = {DataFolderUse::None, "it cannot be created: " + (ec ? ec.message() : std::string("unknown reason"))};
    } else if (::access(path.c_str(), R_OK | X_OK) != 0) {
        check = {DataFolderUse::None, std::string("it cannot be read: ") + std::strerror(errno)};
    } else if (std::string why; !CanWriteIn(path, why)) {
        check = {DataFolderUse::ReadOnly, "nothing can be written in it: " + why};
    }
    return check;
}
