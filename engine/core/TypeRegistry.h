#pragma once
// The one registry of component and asset types and their fields. Each type registers its fields
// once (name, type; the default is the value a new instance has), and that list serves loading
// from JSON, copying on instantiate, and reading or setting a field by name from outside.
//
// Register a type in its source file:
//     ENGINE_REGISTER_TYPE(SockMode)
// with, in the class:
//     static void Reflect(Engine::TypeBuilder<SockMode>& b) { b.Field("speed", &SockMode::speed); }
// A derived type lists its base's fields with b.Inherit<Base>().

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace Engine {

class Object;
class Component;
class Asset;
class GameObject;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<nlohmann::json(const Object*, const SaveContext&)> toJson;
    std::function<void(Object*, const nlohmann::json&, LoadContext&)> fromJson;
    std::function<void(Object*, const Object*, const CloneMap&)> copy;
    // For reference fields: the scene object the field points to (a component's object), else null.
    std::function<GameObject*(const Object*)> target;
    nlohmann::json defaultValue;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(const std::string& fieldName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base");
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::TypeName();
        f.toJson = [member](const Object* o, const SaveContext& ctx) {
            return FieldTraits<M>::ToJson(static_cast<const T*>(o)->*member, ctx);
        };
        f.fromJson = [member](Object* o, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::FromJson(static_cast<T*>(o)->*member, j, ctx);
        };
        f.copy = [member](Object* dst, const Object* src, const CloneMap& map) {
            FieldTraits<M>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, map);
        };
        if constexpr (HasTarget<M>) {
            f.target = [member](const Object* o) { return FieldTraits<M>::Target(static_cast<const T*>(o)->*member); };
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            T probe;
            f.defaultValue = FieldTraits<M>::ToJson(probe.*member, SaveContext{});
        }
        for (auto& existing : info.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        info.fields.push_back(std::move(f));
        return *this;
    }

    // Lists the fields of a registered base type (its own Reflect runs first).
    template <class Base>
    TypeBuilder& Inherit();

private:
    template <class M>
    static constexpr bool HasTarget = requires(const M& m) {
        FieldTraits<M>::Target(m);
    };
    TypeInfo& info;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Null when no type of that name (or C++ type) is registered.
    const TypeInfo* Find(const std::string& name);
    const TypeInfo* Find(std::type_index type);
    template <class T>
    const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }

    template <class T>
    bool Register(const char* name);

    std::vector<std::string> Names();

private:
    struct Entry {
        TypeInfo info;
        std::function<void(TypeInfo&)> reflect;
        bool finished = false;
    };
    TypeInfo* Finish(Entry& entry);
    std::unordered_map<std::string, std::unique_ptr<Entry>> byName;
    std::unordered_map<std::type_index, Entry*> byType;
};

template <class T>
bool TypeRegistry::Register(const char* name) {
    auto entry = std::make_unique<Entry>();
    entry->info.name = name;
    entry->info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        entry->info.isComponent = true;
        if constexpr (!std::is_abstract_v<T>) entry->info.createComponent = [] { return std::make_unique<T>(); };
    } else {
        if constexpr (!std::is_abstract_v<T>) entry->info.createAsset = [] { return std::make_shared<T>(); };
    }
    entry->reflect = [](TypeInfo& info) {
        if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
            TypeBuilder<T> b(info);
            T::Reflect(b);
        }
    };
    byType[typeid(T)] = entry.get();
    byName[name] = std::move(entry);
    return true;
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    if (const TypeInfo* base = TypeRegistry::Instance().Find<Base>())
        for (const auto& f : base->fields) info.fields.push_back(f);
    return *this;
}

}  // namespace Engine

#define ENGINE_REGISTER_TYPE_NAMED(Type, Name)                   \
    static const bool engineRegistered_##Type [[maybe_unused]] = \
        ::Engine::TypeRegistry::Instance().Register<Type>(Name);
#define ENGINE_REGISTER_TYPE(Type) ENGINE_REGISTER_TYPE_NAMED(Type, #Type)
