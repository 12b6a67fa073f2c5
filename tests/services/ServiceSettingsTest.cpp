/*
 * Calls ServiceSettings::Load directly on small settings files and compares the values and the
 * number of warnings. Because Load returns its own object, the short delays that the fixture sets
 * for running services do not show up here, and the defaults are the real ones.
 */
#include <services/ServiceSettings.h>

#include "ServicesFixture.h"

using Services::DependencyStatus;
using Services::ServiceSettings;

namespace {

struct SettingsCase {
    const char* label;
    const char* text;
    DependencyStatus status;
    bool tokenFails;
    int tokenDelayMs;
    std::size_t warnings;
};

// GoogleTest finds this through the argument's namespace and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const SettingsCase& settingsCase, std::ostream* out) { *out << settingsCase.label; }

class SettingsFile : public ServicesFixture, public ::testing::WithParamInterface<SettingsCase> {};

}  // namespace

TEST_P(SettingsFile, ReadsValidValuesAndWarnsAboutTheRest) {
    const SettingsCase& expected = GetParam();
    WriteFile(ServiceSettings::kFileName, expected.text);
    std::size_t warnings = 0;
    ServiceSettings settings = ServiceSettings::Load(folder / ServiceSettings::kFileName,
                                                     [&](Services::LogLevel, const std::string&) { ++warnings; });
    EXPECT_EQ(settings.dependencyStatus, expected.status);
    EXPECT_EQ(settings.tokenFails, expected.tokenFails);
    EXPECT_EQ(settings.tokenDelay, std::chrono::milliseconds(expected.tokenDelayMs));
    EXPECT_EQ(warnings, expected.warnings);
}

// A bad value costs one warning and keeps its default, so three wrong values give three warnings
// and a token delay of 100. The huge delays are the largest signed and unsigned 64-bit numbers;
// both are refused. Text that is not JSON gives a single warning for the whole file. The labels
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFile,
    ::testing::Values(
        SettingsCase{"AllValid", R"({"dependencyStatus": "UnavailableMissing", "tokenFails": true, "tokenDelayMs": 5})",
                     DependencyStatus::UnavailableMissing, true, 5, 0},
        SettingsCase{"Empty", R"({})", DependencyStatus::Available, false, 100, 0},
        SettingsCase{"WrongValues", R"({"dependencyStatus": "Broken", "tokenFails": "yes", "tokenDelayMs": -1})",
                     DependencyStatus::Available, false, 100, 3},
        SettingsCase{"HugeDelays",
                     R"({"tokenDelayMs": 9223372036854775807, "dependencyDelayMs": 18446744073709551615})",
                     DependencyStatus::Available, false, 100, 2},
        SettingsCase{"NotJson", R"({"dependencyStatus": )", DependencyStatus::Available, false, 100, 1}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.label); });

TEST(ServiceSettings, MissingFileGivesTheDefaultsSilently) {
    std::size_t warnings = 0;
    ServiceSettings settings = ServiceSettings::Load("/nonexistent/services.json",
                                                     [&](Services::LogLevel, const std::string&) { ++warnings; });
    EXPECT_EQ(settings.dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(settings.dependencyDelay, std::chrono::milliseconds(50));
    // Unlike a file that cannot be parsed, a missing one is a normal start and gives no warning.
    EXPECT_EQ(warnings, 0u);
}
