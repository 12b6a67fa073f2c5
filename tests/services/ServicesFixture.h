#pragma once
// A fresh set of services per test, with its own data folder, a captured log and a hand-set clock.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <services/Services.h>

class ServicesFixture : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds answerTimeout{5000};

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("pomko-services-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder);
        Start();
    }

    void TearDown() override {
        Services::Reset();
        std::filesystem::remove_all(folder);
    }

    // A new run on the same data folder.
    void Start() {
        Services::Initialize({folder,
                              [this](Services::LogLevel level, const std::string& text) {
                                  std::lock_guard lock(logMutex);
                                  logLines.emplace_back(level, text);
                              },
                              [this] { return clockSeconds.load(); }});
        // Tests wait on futures, not on the clock, so the answers come soon. The dependency check
        // keeps a short delay so that a callback added right after the call is in place before
        // the answer (a callback added later runs on the caller's thread).
        Services::ServiceSettings fast = Services::Settings();
        fast.dependencyDelay = std::chrono::milliseconds(20);
        fast.tokenDelay = std::chrono::milliseconds(0);
        Services::SetSettings(fast);
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << text;
    }

    std::vector<std::string> ReadLines(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream in(folder / name);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::size_t LogCount(Services::LogLevel level) const {
        std::lock_guard lock(logMutex);
        std::size_t count = 0;
        for (const auto& line : logLines) count += line.first == level;
        return count;
    }

    std::filesystem::path folder;
    std::atomic<double> clockSeconds{0.0};
    mutable std::mutex logMutex;
    std::vector<std::pair<Services::LogLevel, std::string>> logLines;
};
