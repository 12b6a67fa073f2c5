#pragma once
// A named value attached to an analytics event: a 64-bit integer or a text.

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace Services {

struct Parameter {
    std::string name;
    std::variant<std::int64_t, std::string> value;

    template <std::integral I>
    requires(!std::same_as<I, bool>) Parameter(std::string name_, I value_)
        : name(std::move(name_)), value(static_cast<std::int64_t>(value_)) {}
    Parameter(std::string name_, std::string value_) : name(std::move(name_)), value(std::move(value_)) {}
    Parameter(std::string name_, const char* value_) : name(std::move(name_)), value(std::string(value_)) {}

    bool operator==(const Parameter&) const = default;
};

}  // namespace Services
