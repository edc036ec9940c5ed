#pragma once
#include <vector>

#include "World/PlanetData.h"

// What the level builder starts from for each planet: its seed, palette, art and the manager's
// level-building values. The builder fills in the layout.
class PlanetRecipes {
public:
    static int count();
    // The recipe of planet `index` (0-based), with everything but the layout set.
    static PlanetData Recipe(int index);
    // Planet radius of every planet: the tee stands on top, 496 units from the centre.
    static constexpr float radius = 496.f;
};
