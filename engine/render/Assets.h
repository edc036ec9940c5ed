#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace engine {

// The game's sprites by name, from the art manifest the build writes next to the PNGs
// (<build>/assets/art/manifest.json). Accepted manifest shapes: an array of entries, an object
// with a "sprites" array, or an object mapping names to entries. An entry:
//   {"name": "ball", "file": "ball.png", "pivot": [0.5, 0.5], "pixelsPerUnit": 200,
//    "border": [left, bottom, right, top]}
// "file" (also "output" or "png") is relative to the manifest's folder and defaults to
// name + ".png"; the pivot is a fraction of the image from its bottom left (default centre);
// pixels per unit default to 100; the border (nine-slice, pixels) also reads as an object.
class Assets {
public:
    // Loads every image of the manifest now, so a missing file stops the start instead of
    // a later frame. Returns false and logs each missing or unreadable file by name.
    static bool LoadManifest(const std::string& path);
    // The named sprite, or null after logging (once per name) that it is not in the manifest.
    static std::shared_ptr<Sprite> GetSprite(const std::string& name);
    static bool HasSprite(const std::string& name) { return s_sprites.count(name) != 0; }
    // Registers a sprite made in code (tests, generated shapes) under a name.
    static void AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite);
    static const std::map<std::string, std::shared_ptr<Sprite>>& sprites() { return s_sprites; }
    static void Clear();

private:
    static bool LoadEntry(const std::filesystem::path& folder, const std::string& name, const nlohmann::json& entry);

    static inline std::map<std::string, std::shared_ptr<Sprite>> s_sprites;
    static inline std::set<std::string> s_reportedMissing;
    static inline std::string s_manifestPath;
};

}  // namespace engine
