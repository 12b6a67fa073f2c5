#pragma once
// Runs the game (or a minimal program beside it) as a child process, for the benchmarks that
// measure a whole process: its start, its frames or its memory.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace BenchChild {

struct Result {
    bool ok = false;           // it ran and ended with code 0
    long long startNanos = 0;  // steady clock just before the exec
    double peakMB = 0;         // its peak resident memory, in 10^6 bytes
};

inline long long SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `args` with this process's environment plus `extraEnv` ("KEY=value", added only where the
// key is not set already, so a caller's own setting wins), stdout to `out` (or thrown away).
inline Result Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                  const std::string& out = "/dev/null") {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& add : extraEnv) {
        std::string key = add.substr(0, add.find('=') + 1);
        if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(key, 0) == 0; }))
            env.push_back(add);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Result result;
    pid_t pid = 0;
    result.startNanos = SteadyNanos();
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakMB = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
    return result;
}

// A folder of this benchmark process's own under the temporary folder, emptied once at first use.
inline std::filesystem::path WorkFolder(const std::string& name) {
    static std::filesystem::path dir = [&] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("pomko-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace BenchChild
