#include "AdJournal.h"

#include <system_error>

namespace Services::Ads {

void AdJournal::Reset(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex);
    out.close();
    file = folder.empty() ? std::filesystem::path() : folder / kFileName;
    previous = folder.empty() ? std::filesystem::path() : folder / kPreviousFileName;
    Open();
}

void AdJournal::SetLimit(std::uint64_t bytes) {
    std::lock_guard lock(mutex);
    limit = bytes;
}

void AdJournal::Open() {
    size = 0;
    if (file.empty()) return;
    out.open(file, std::ios::app | std::ios::binary);
    std::error_code error;
    auto existing = std::filesystem::file_size(file, error);
    if (!error) size = existing;
}

bool AdJournal::Write(const nlohmann::ordered_json& line) {
    // Texts from the game (unit ids, keywords) may hold broken UTF-8; they are written replaced.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    std::lock_guard lock(mutex);
    if (file.empty()) return true;
    if (size > 0 && size + text.size() > limit) {
        out.close();
        std::error_code error;
        std::filesystem::rename(file, previous, error);
        // When the rename fails the file starts over in place rather than growing without end.
        if (error) std::filesystem::remove(file, error);
        Open();
    }
    if (!out.is_open()) Open();
    out << text;
    out.flush();
    if (!out) {
        out.close();
        out.clear();
        return false;
    }
    size += text.size();
    return true;
}

}  // namespace Services::Ads
