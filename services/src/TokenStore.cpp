/*
 * Provides a registration token that stays the same between runs when there is a file to keep it
 * in. Obtain looks in memory, then in the file, and only then generates a token and tries to save
 * it; the mutex is held throughout, so simultaneous callers get the same one.
 */
#include "TokenStore.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

namespace Services {

namespace {

constexpr std::string_view urlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The length of the whole token, with the instance id and the infix included.
constexpr std::size_t tokenLength = 152;
constexpr std::size_t instanceIdLength = 22;
constexpr std::string_view tokenInfix = ":APA91b";

}  // namespace

void TokenStore::Reset(std::filesystem::path file_) {
    std::lock_guard lock(mutex);
    file = std::move(file_);
    // Forgets only the copy in memory; the next Obtain reads the new file.
    token.reset();
}

TokenStore::Answer TokenStore::Obtain() {
    std::lock_guard lock(mutex);
    if (token) return {*token};
    if (auto stored = ReadFile()) {
        token = stored;
        return {*token};
    }
    // Kept in memory before the write is tried, so later calls return the same token even if
    // saving fails.
    token = Generate();
    return {*token, true, WriteFile(*token)};
}

std::string TokenStore::Generate() {
    std::random_device seed;
    std::seed_seq seeds{seed(), seed(), seed(), seed()};
    std::mt19937_64 random(seeds);
    std::uniform_int_distribution<std::size_t> pick(0, urlSafe.size() - 1);
    auto draw = [&](std::string& out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out += urlSafe[pick(random)];
    };
    std::string made;
    made.reserve(tokenLength);
    draw(made, instanceIdLength);
    made += tokenInfix;
    // Fills up the rest: 152 - (22 + 7) = 123 characters.
    draw(made, tokenLength - made.size());
    return made;
}

// Checks the characters only, not the length or the infix, so a short text such as "abc" in the
// file counts as a token.
bool TokenStore::IsToken(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return c == ':' || urlSafe.find(c) != std::string_view::npos; });
}

std::optional<std::string> TokenStore::ReadFile() const {
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    // The file is read in binary mode, so a line ending of CR LF leaves a '\r' that IsToken would
    // refuse.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Makes Obtain generate a new token and replace the file's content.
    if (!IsToken(text)) return std::nullopt;
    return text;
}

std::string TokenStore::WriteFile(const std::string& made) const {
    // An empty result means no error; without a file the token simply lives in memory.
    if (file.empty()) return {};
    // Written beside the file and renamed over it, so a run cut short never leaves half a token.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, which can fail on Windows while the
        // file is open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << made << '\n';
        out.flush();
        if (!out) return "cannot write " + temporary.string();
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) return "cannot rename " + temporary.string() + ": " + error.message();
    return {};
}

}  // namespace Services
