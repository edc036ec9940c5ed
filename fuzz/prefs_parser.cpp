// The preference-file parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/PlayerPrefs.h"

// Parses the raw bytes, then looks up an int and a float by short keys, ignoring what comes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlayerPrefs::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    engine::PlayerPrefs::GetInt("a");
    engine::PlayerPrefs::GetFloat("b");
    return 0;
}
