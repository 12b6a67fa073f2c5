#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace Engine {

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Finish(Entry& entry) {
    // Reflect runs on first lookup, after every static registration has happened, so that a
    // derived type can list the fields of a base registered in another file.
    if (!entry.finished) {
        entry.finished = true;
        entry.reflect(entry.info);
    }
    return &entry.info;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : Finish(*it->second);
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : Finish(*it->second);
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : byName) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
