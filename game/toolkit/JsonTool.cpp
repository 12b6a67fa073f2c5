/*
 * Parses JSON without throwing, indents JSON text for reading and saves JSON text to files. The
 * formatter works character by character and the save writes its text as given, so neither checks
 * that the text is valid JSON.
 */
#include "game/toolkit/JsonTool.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Brix::Common {

std::optional<nlohmann::json> JsonTool::Parse(const std::string& st) {
    // The false turns exceptions off, so malformed text comes back as a discarded value. The valid
    // text "null" is not discarded and yields a JSON null.
    nlohmann::json j = nlohmann::json::parse(st, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// Breaks and indents are added only outside strings, and whitespace already present is kept. For
// example, {"a":1} becomes three lines: the brace, an indented "a": 1, and the closing brace.
std::string JsonTool::FormatJson(const std::string& str) {
    std::string out;
    out.reserve(str.size() * 2);
    int indent = 0;
    bool quoted = false;
    auto newLine = [&] {
        out += '\n';
        for (int i = 0; i < indent; ++i) out += INDENT_STRING;
    };
    for (size_t i = 0; i < str.size(); ++i) {
        char ch = str[i];
        switch (ch) {
            case '{':
            case '[':
                out += ch;
                if (!quoted) {
                    ++indent;
                    newLine();
                }
                break;
            case '}':
            case ']':
                if (!quoted) {
                    // Unbalanced text must not drive the indent below zero.
                    if (indent > 0) --indent;
                    newLine();
                }
                out += ch;
                break;
            case '"': {
                out += ch;
                size_t backslashes = 0;
                // A quote is escaped only after an odd number of backslashes: \" stays inside the
                // string, while in \\" the backslashes pair up and the quote ends it.
                for (size_t k = i; k > 0 && str[k - 1] == '\\'; --k) ++backslashes;
                if (backslashes % 2 == 0) quoted = !quoted;
                break;
            }
            case ',':
                out += ch;
                if (!quoted) newLine();
                break;
            case ':':
                out += ch;
                if (!quoted) out += ' ';
                break;
            default: out += ch;
        }
    }
    return out;
}

namespace {
std::string AppDataFile(const std::string& path) {
    Engine::World* w = Engine::World::Current();
    // The parts are joined as they stand: no separator is added, and ".json" is appended even if
    // path already ends in it.
    return (w ? w->App().dataPath : std::string()) + path + ".json";
}
}  // namespace

bool JsonTool::CreateJsonFile(const std::string& path, const std::string& jsonString) {
    return SaveJson(path, jsonString);
}

bool JsonTool::SaveJson(const std::string& path, const std::string& jsonString) {
    std::string file = AppDataFile(path);
    std::string temp = file + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << jsonString;
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            Engine::Log::Error("Error: could not write " + file);
            return false;
        }
    }
    // The old file stays untouched until the complete new text takes its place here.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Engine::Log::Error("Error: could not write " + file);
    }
    return !ec;
}

}  // namespace Brix::Common
