#pragma once
// The answer of App::CheckAndFixDependenciesAsync: whether the analytics and messaging service can
// run on this device, with the analytics SDK's status values.

#include <optional>
#include <string_view>

namespace Services {

enum class DependencyStatus {
    Available,                  // everything needed is present: the service can be used
    UnavailableDisabled,        // a needed system component is disabled
    UnavailableInvalid,         // a needed system component is invalid
    UnavailableMissing,         // a needed system component is not installed
    UnavailablePermission,      // the app lacks a permission it needs
    UnavailableUpdateRequired,  // a needed system component must be updated
    UnavailableUpdating,        // a needed system component is being updated
    UnavailableOther,           // any other reason
};

// The member's name as written above ("Available", "UnavailableOther" ...).
std::string_view DependencyStatusName(DependencyStatus status);

// The member with that exact name; nothing for an unknown name.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

}  // namespace Services
