// The pending-notifications file on arbitrary text: it parses to a list or is refused, never
// throws, and a parsed list written back reads as the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/platform/LocalNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::LocalNotifications;
    std::vector<LocalNotifications::Pending> list;
    if (!LocalNotifications::Parse(std::string_view(reinterpret_cast<const char*>(data), size), list)) return 0;
    std::vector<LocalNotifications::Pending> again;
    if (!LocalNotifications::Parse(LocalNotifications::Format(list), again)) __builtin_trap();
    // Texts that are not UTF-8 are written with replacement characters, so compare the numbers.
    if (again.size() != list.size()) __builtin_trap();
    for (size_t i = 0; i < list.size(); ++i)
        if (again[i].fireAtUnix != list[i].fireAtUnix || !(again[i].delaySeconds == list[i].delaySeconds))
            __builtin_trap();
    return 0;
}
