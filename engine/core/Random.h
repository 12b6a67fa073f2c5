#pragma once
// The shared random generator: the same seed gives the same numbers on every machine.

#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 5489u) { Seed(seed); }
    void Seed(uint64_t seed) { engine.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return minInclusive + static_cast<int>(Next() % span);
    }
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * Value();
    }
    // A float in [0, 1].
    float Value() {
        return static_cast<float>(static_cast<double>(Next() & 0xFFFFFFu) / static_cast<double>(0xFFFFFFu));
    }
    uint64_t Next() { return (static_cast<uint64_t>(engine()) << 32) | engine(); }

private:
    std::mt19937 engine;
};

}  // namespace Engine
