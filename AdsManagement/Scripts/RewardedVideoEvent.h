#pragma once

namespace AdsManagement {

// Outcome of a rewarded-video request.
enum class RewardedVideoEvent { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };

}  // namespace AdsManagement
