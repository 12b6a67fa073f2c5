#pragma once
// JSON text of records: reading (never throws), writing in declaration order, an indenting
// pretty-printer and file writers.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Brix::Common {

class JsonTool {
public:
    static constexpr const char* INDENT_STRING = "    ";

    // Parsed JSON, or nullopt when the text is not JSON.
    static std::optional<nlohmann::json> Parse(const std::string& st);
    // A record read by its static T::FromJson(const nlohmann::json&) (keys = field names, missing
    // keys keep defaults, unknown keys ignored); nullopt when the text is not JSON.
    template <class T>
    static std::optional<T> DeserializeObject(const std::string& st) {
        auto j = Parse(st);
        if (!j) return std::nullopt;
        return T::FromJson(*j);
    }
    // The record's JSON (keys in declaration order), passed through FormatJson.
    static std::string SerializeObject(const nlohmann::ordered_json& obj) { return FormatJson(obj.dump()); }

    // Re-indents JSON text: a new line and one more indent after '{' and '[', a new line and one
    // less before '}' and ']', a new line after ',', one space after ':', all outside strings.
    // Any text is accepted; unbalanced closers never indent below zero.
    static std::string FormatJson(const std::string& str);

    // The application data folder + path + ".json" (path starts with "/"), written whole.
    static bool CreateJsonFile(const std::string& path, const std::string& jsonString);
    static bool SaveJson(const std::string& path, const std::string& jsonString);
};

}  // namespace Brix::Common
