/*
 * Converts between dependency statuses and their names with one table searched in both directions,
 * so a name produced here parses back to the same status.
 */
#include <services/DependencyStatus.h>

#include <array>
#include <utility>

namespace Services {

namespace {

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> names{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

// The returned view points at a string literal and stays valid for the whole run. A value that is
// not in the table, such as one cast from an integer, reads as "UnavailableOther".
std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [member, name] : names)
        if (member == status) return name;
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    // Matches exactly, including case: "available" gives no status.
    for (const auto& [member, memberName] : names)
        if (memberName == name) return member;
    return std::nullopt;
}

}  // namespace Services
