#pragma once
// Value records nested in data assets and components (a colour's pictures, a puzzle step's
// pieces) load from JSON objects and copy like any other field. A record lists its fields once:
//
//     struct Item {
//         std::vector<std::shared_ptr<Engine::Sprite>> sprites;
//         static auto RecordFields() { return std::make_tuple(Brix::Common::RecordField{"sprites", &Item::sprites}); }
//     };
//
// and is written in data as {"sprites": ["stickers/star", ...]}. A key the record does not have
// is skipped with a warning line, like an unknown field of an asset.

#include <nlohmann/json.hpp>

#include <tuple>
#include <type_traits>

#include "engine/core/FieldTraits.h"

namespace Brix::Common {

template <class R, class M>
struct RecordField {
    const char* name;
    M R::*member;
};
template <class R, class M>
RecordField(const char*, M R::*) -> RecordField<R, M>;

template <class T>
concept ValueRecord = requires {
    T::RecordFields();
};

}  // namespace Brix::Common

namespace Engine {

template <class T>
struct FieldTraits<T, std::enable_if_t<Brix::Common::ValueRecord<T>>> {
    template <class F>
    using MemberType = std::remove_cvref_t<decltype(std::declval<T&>().*(std::declval<F>().member))>;

    static const char* TypeName() { return "record"; }

    static nlohmann::json ToJson(const T& v, const SaveContext& ctx) {
        nlohmann::json out = nlohmann::json::object();
        std::apply([&](const auto&... f) { ((out[f.name] = ToJsonOne(v, f, ctx)), ...); }, T::RecordFields());
        return out;
    }

    static void FromJson(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Warn("a record is written as an object");
            return;
        }
        for (auto& [key, value] : j.items()) {
            bool known = false;
            std::apply([&](const auto&... f) { ((known = FromJsonOne(v, f, key, value, ctx) || known), ...); },
                       T::RecordFields());
            if (!known) ctx.Warn("a record has no field \"" + key + "\"");
        }
    }

    static void Copy(T& dst, const T& src, const CloneMap& map) {
        std::apply(
            [&](const auto&... f) {
                (FieldTraits<MemberType<decltype(f)>>::Copy(dst.*(f.member), src.*(f.member), map), ...);
            },
            T::RecordFields());
    }

private:
    template <class F>
    static nlohmann::json ToJsonOne(const T& v, const F& f, const SaveContext& ctx) {
        return FieldTraits<MemberType<F>>::ToJson(v.*(f.member), ctx);
    }
    template <class F>
    static bool FromJsonOne(T& v, const F& f, const std::string& key, const nlohmann::json& value, LoadContext& ctx) {
        if (key != f.name) return false;
        FieldTraits<MemberType<F>>::FromJson(v.*(f.member), value, ctx);
        return true;
    }
};

}  // namespace Engine
