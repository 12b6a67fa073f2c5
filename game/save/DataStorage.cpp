/*
 * Turns a save record into JSON text and back. ToJson builds on the ordered JSON type, so the keys
 * come out in the order they are assigned; FromJson looks keys up by name and accepts them in any
 * order. The Read helpers return false at the first mismatch and the ones for named keys also give
 * a reason, on which FromJson returns no record rather than a partly filled one.
 */
#include "game/save/DataStorage.h"

#include <nlohmann/json.hpp>

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson FlagsObject(const std::vector<bool>& decorItems) {
    OrderedJson o = OrderedJson::object();
    o["decorItems"] = decorItems;
    return o;
}

// Reads an array of true/false into `out`; false when it is anything else.
bool ReadFlags(const nlohmann::json& j, std::vector<bool>& out) {
    if (!j.is_array()) return false;
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
        // One entry of another kind, such as 1 or null, rejects the whole list. The flags read so
        // far stay in out, so callers must not use it after a false.
        if (!e.is_boolean()) return false;
        out.push_back(e.get<bool>());
    }
    return true;
}

// The "decorItems" list of an object under `key` of `parent`.
bool ReadDecorItems(const nlohmann::json& parent, const char* key, std::vector<bool>& out, std::string& error) {
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_object()) {
        error = std::string("no \"") + key + "\" object";
        return false;
    }
    auto list = it->find("decorItems");
    if (list == it->end() || !ReadFlags(*list, out)) {
        error = std::string("no list of flags in \"") + key + ".decorItems\"";
        return false;
    }
    return true;
}

bool ReadWreath(const nlohmann::json& root, WreathData& out, std::string& error) {
    auto it = root.find("wreathData");
    // When wreathData is missing or no object, root.end() is only a placeholder: the next test
    // then stops at its first two conditions, before items is compared with an iterator of another
    // object.
    auto items = it != root.end() && it->is_object() ? it->find("items") : root.end();
    if (it == root.end() || !it->is_object() || items == it->end() || !items->is_array()) {
        error = "no \"wreathData.items\" list";
        return false;
    }
    out.items.clear();
    // An empty list passes and gives a wreath without steps, which PadToFirstRunLengths fills up
    // later.
    for (const auto& step : *items) {
        WreathData::Owned owned;
        auto list = step.is_object() ? step.find("decorItems") : step.end();
        if (!step.is_object() || list == step.end() || !ReadFlags(*list, owned.decorItems)) {
            error = "a step of \"wreathData.items\" has no list of flags";
            return false;
        }
        out.items.push_back(std::move(owned));
    }
    return true;
}

}  // namespace

std::string DataStorage::ToJson() const {
    OrderedJson root = OrderedJson::object();
    root["unlockItems"] = unlockItems;
    root["hangMockData"] = FlagsObject(hangMockData.decorItems);
    root["sockData"] = FlagsObject(sockData.decorItems);
    root["glovesData"] = FlagsObject(glovesData.decorItems);
    OrderedJson steps = OrderedJson::array();
    for (const auto& step : wreathData.items) steps.push_back(FlagsObject(step.decorItems));
    OrderedJson wreath = OrderedJson::object();
    wreath["items"] = std::move(steps);
    root["wreathData"] = std::move(wreath);
    return root.dump();
}

std::optional<DataStorage> DataStorage::FromJson(const std::string& text, std::string* error) {
    std::string reason;
    DataStorage record;
    // The last argument turns exceptions off, so malformed text gives a discarded value, which is
    // tested next.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    bool ok = false;
    if (root.is_discarded() || !root.is_object()) {
        reason = "not a JSON object";
    } else if (auto u = root.find("unlockItems"); u != root.end() && !ReadFlags(*u, record.unlockItems)) {
        reason = "\"unlockItems\" is not a list of flags";
    } else {
        // The chain stops at the first failure, so the reason names the first bad key in this
        // order.
        ok = ReadDecorItems(root, "hangMockData", record.hangMockData.decorItems, reason) &&
             ReadDecorItems(root, "sockData", record.sockData.decorItems, reason) &&
             ReadDecorItems(root, "glovesData", record.glovesData.decorItems, reason) &&
             ReadWreath(root, record.wreathData, reason);
    }
    if (!ok) {
        if (error) *error = reason;
        return std::nullopt;
    }
    return record;
}
