#pragma once

namespace Brix::Ads::Format {

// The phase of the rewarded house video: not closable (first 5 s), closable through the stop
// popup (5 s to 30 s), complete (the reward is earned).
enum class RewardVideoState { UnCloseable = 0, Closeable = 1, Complete = 2 };

}  // namespace Brix::Ads::Format
