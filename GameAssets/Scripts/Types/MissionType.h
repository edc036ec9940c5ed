#pragma once
#include <cstdint>

namespace Game::Types {

// One value per mission; the value is also the mission's index in the catalog and in the saved
// mission map. Values 9 and 18 are not used.
enum class MissionType : int32_t {
    free_throw = 0,
    swish = 1,
    sniper = 2,
    new_planet = 3,
    unlock_characters = 4,
    use_jackpot = 5,
    goldenball_shot = 6,
    follow_instagram = 7,
    pruchase_special_ball = 8,
    consecutive_days = 10,
    play_x_day = 11,
    retry_shot = 12,
    destroy_obstacles = 13,
    score_with_characters = 14,
    hit_perfect = 15,
    around_planet = 16,
    spin_gift_wheel = 17,
    collect_gold = 19,
};

}  // namespace Game::Types
