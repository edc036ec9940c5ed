#!/usr/bin/env python3
"""Writes every SVG source under GameAssets/Art/ and manifest.json. Run it after editing a
palette or a shape; the build then rasterizes the SVGs (see ../CMakeLists.txt)."""
import fx
import golfers
import planets
import registry
import round_ui
import ui
import world

if __name__ == '__main__':
    planets.all_planets()
    world.shared_world()
    golfers.all_golfers()
    fx.all_fx()
    ui.all_ui()
    round_ui.all_round_ui()
    registry.write_manifest()
    print('%d sprites' % len(registry.SPRITES))
