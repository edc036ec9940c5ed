#pragma once
#include <cstdint>

namespace Game::Types {

// The languages the game is translated into; the name of each value is the localization's
// language name.
enum class Language : int32_t {
    English = 0,
};

}  // namespace Game::Types
