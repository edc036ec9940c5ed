#pragma once
#include <cstdint>

// The time of day shown by the day/night materials. Only the enumeration is used, stored in the
// saved record.
class DaytimeMaterial {
public:
    enum class DayTime : int32_t { None = 0, Day = 1 };
};
