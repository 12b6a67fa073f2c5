#pragma once
// How each field type is read from JSON, written to JSON and copied on instantiate.
// Specialise FieldTraits<T> to add a type (sprites, clips and other resources do so in their own
// headers). References between objects are written as paths; they are resolved after the whole
// file has been built (LoadContext::Defer) and remapped on instantiate (CloneMap).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Object;
class GameObject;
class World;

// Context of one file being loaded (a scene, a template or an asset).
class LoadContext {
public:
    std::string source;                                         // file or resource name, for log lines
    std::function<GameObject*(const std::string&)> findObject;  // path inside the file -> object
    World* world = nullptr;

    void Defer(std::function<void()> fn) { deferred.push_back(std::move(fn)); }
    void RunDeferred();
    GameObject* FindObject(const std::string& path) const { return findObject ? findObject(path) : nullptr; }
    void Warn(const std::string& message) const;

private:
    std::vector<std::function<void()>> deferred;
};

// Context of writing fields out (scene dumps, tools).
struct SaveContext {
    std::function<std::string(const GameObject*)> pathOf;
    std::string PathOf(const GameObject* go) const;
};

// Originals to copies, filled while a tree is copied; references to objects outside stay as they are.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map[original] = copy; }
    template <class T>
    T* Remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(static_cast<const Object*>(p));
        return it == map.end() ? p : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const Object*, Object*> map;
};

template <class T, class Enable = void>
struct FieldTraits;

template <class T>
struct PlainFieldTraits {
    static nlohmann::json ToJson(const T& v, const SaveContext&) { return v; }
    static void FromJson(T& v, const nlohmann::json& j, LoadContext& ctx) {
        try {
            v = j.get<T>();
        } catch (const std::exception& e) {
            ctx.Warn(std::string("bad value: ") + e.what());
        }
    }
    static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
    static const char* TypeName() { return "bool"; }
};
template <>
struct FieldTraits<int> : PlainFieldTraits<int> {
    static const char* TypeName() { return "int"; }
};
template <>
struct FieldTraits<int64_t> : PlainFieldTraits<int64_t> {
    static const char* TypeName() { return "int64"; }
};
template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
    static const char* TypeName() { return "float"; }
};
template <>
struct FieldTraits<double> : PlainFieldTraits<double> {
    static const char* TypeName() { return "double"; }
};
template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static const char* TypeName() { return "string"; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* TypeName() { return "enum"; }
    static nlohmann::json ToJson(const E& v, const SaveContext&) { return static_cast<int>(v); }
    static void FromJson(E& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) v = static_cast<E>(j.get<int>());
        else ctx.Warn("an enumeration is written as its number");
    }
    static void Copy(E& dst, const E& src, const CloneMap&) { dst = src; }
};

bool ReadFloats(const nlohmann::json& j, float* out, int count, LoadContext& ctx);

template <>
struct FieldTraits<Vec2> {
    static const char* TypeName() { return "vec2"; }
    static nlohmann::json ToJson(const Vec2& v, const SaveContext&) { return {v.x, v.y}; }
    static void FromJson(Vec2& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[2];
        if (ReadFloats(j, f, 2, ctx)) v = {f[0], f[1]};
    }
    static void Copy(Vec2& d, const Vec2& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static const char* TypeName() { return "vec3"; }
    static nlohmann::json ToJson(const Vec3& v, const SaveContext&) { return {v.x, v.y, v.z}; }
    static void FromJson(Vec3& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[3] = {0, 0, 0};
        if (j.is_array() && j.size() == 2 && ReadFloats(j, f, 2, ctx)) v = {f[0], f[1], 0};
        else if (ReadFloats(j, f, 3, ctx)) v = {f[0], f[1], f[2]};
    }
    static void Copy(Vec3& d, const Vec3& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    static const char* TypeName() { return "color"; }
    static nlohmann::json ToJson(const Color& c, const SaveContext&) { return c.ToHex(); }
    static void FromJson(Color& c, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string TypeName() { return std::string("list<") + FieldTraits<T>::TypeName() + ">"; }
    static nlohmann::json ToJson(const std::vector<T>& v, const SaveContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::ToJson(e, ctx));
        return a;
    }
    static void FromJson(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Warn("a list is written as an array");
            return;
        }
        // Sized once: deferred reference resolution keeps pointers to the elements.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::FromJson(v[i], j[i], ctx);
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], m);
    }
};

}  // namespace Engine
