/*
 * Turns a JSON art manifest into sprites held in one static map keyed by name. LoadManifest parses
 * the file, Entries flattens the accepted shapes into name and entry pairs, and LoadEntry builds
 * one sprite from each pair with the small Read helpers. Those helpers may throw on values of the
 * wrong type, and the callers catch this and log it. GetSprite then serves lookups from the map,
 * which keeps growing across loads until Clear empties it.
 */
#include "engine/render/Assets.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
using json = nlohmann::json;

// A missing pivot, a short array or another JSON type gives the centre. An array holding
// non-numbers throws instead, which LoadEntry reports as a malformed entry.
Vector2 ReadPivot(const json& entry) {
    const auto it = entry.find("pivot");
    if (it == entry.end()) return {0.5f, 0.5f};
    if (it->is_array() && it->size() >= 2) return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (it->is_object()) return {it->value("x", 0.5f), it->value("y", 0.5f)};
    return {0.5f, 0.5f};
}

SpriteBorder ReadBorder(const json& entry) {
    // The first key with a usable shape wins; a key holding a short array or a plain number is
    // passed over and the next one is tried. Arrays run left, bottom, right, top.
    for (const char* key : {"border", "borders", "slice"}) {
        const auto it = entry.find(key);
        if (it == entry.end()) continue;
        if (it->is_array() && it->size() >= 4)
            return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        if (it->is_object())
            return {it->value("left", 0.f), it->value("bottom", 0.f), it->value("right", 0.f), it->value("top", 0.f)};
    }
    return {};
}

// Keys are tried in order and values that are not strings are skipped, so an entry named "ball"
// with no usable key gives "ball.png".
std::string ReadFile(const json& entry, const std::string& name) {
    for (const char* key : {"file", "output", "png"})
        if (entry.contains(key) && entry[key].is_string()) return entry[key].get<std::string>();
    return name + ".png";
}

float ReadPixelsPerUnit(const json& entry) {
    for (const char* key : {"pixelsPerUnit", "ppu"})
        if (entry.contains(key) && entry[key].is_number()) return entry[key].get<float>();
    return 100.f;
}

// Every (name, entry) pair of the accepted manifest shapes.
std::vector<std::pair<std::string, json>> Entries(const json& root) {
    // Each entry is copied, so the result does not depend on root's lifetime. Items that are not
    // objects, or list items without a name, are dropped silently, but a name that is not a string
    // throws and makes LoadManifest refuse the whole manifest.
    std::vector<std::pair<std::string, json>> out;
    const json* list = &root;
    if (root.is_object() && root.contains("sprites")) list = &root["sprites"];
    if (list->is_array()) {
        for (const json& e : *list)
            if (e.is_object() && e.contains("name")) out.emplace_back(e["name"].get<std::string>(), e);
    } else if (list->is_object()) {
        for (const auto& [name, e] : list->items())
            if (e.is_object()) out.emplace_back(name, e);
    }
    return out;
}
}  // namespace

bool Assets::LoadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error(Log::Str("assets: art manifest ", path, " is missing"));
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // detects.
    const json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        Log::Error(Log::Str("assets: art manifest ", path, " is not valid JSON"));
        return false;
    }
    s_manifestPath = path;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    bool ok = true;
    std::vector<std::pair<std::string, json>> entries;
    try {
        entries = Entries(root);
    } catch (const json::exception& e) {
        Log::Error(Log::Str("assets: art manifest ", path, " has a malformed entry list: ", e.what()));
        return false;
    }
    // A failed entry does not stop the loop, so one run logs every bad sprite. Those that loaded
    // stay registered even though the result is false.
    for (const auto& [name, entry] : entries) {
        if (!LoadEntry(folder, name, entry)) ok = false;
    }
    return ok;
}

bool Assets::LoadEntry(const std::filesystem::path& folder, const std::string& name, const nlohmann::json& entry) {
    try {
        // An absolute file name replaces the folder, as std::filesystem's '/' operator does.
        const std::string file = (folder / ReadFile(entry, name)).string();
        std::shared_ptr<Texture> texture = Texture::Load(file);
        if (!texture) {
            Log::Error(Log::Str("assets: sprite '", name, "' needs ", file, ", which cannot be read"));
            return false;
        }
        auto sprite = Sprite::Create(texture, SDL_Rect{0, 0, texture->width(), texture->height()}, ReadPivot(entry),
                                     ReadPixelsPerUnit(entry), ReadBorder(entry));
        sprite->name = name;
        // A repeated name replaces the earlier sprite; holders of the old shared pointer keep it
        // alive.
        s_sprites[name] = std::move(sprite);
        return true;
    } catch (const json::exception& e) {
        Log::Error(Log::Str("assets: sprite '", name, "' has a malformed manifest entry: ", e.what()));
        return false;
    }
}

std::shared_ptr<Sprite> Assets::GetSprite(const std::string& name) {
    const auto it = s_sprites.find(name);
    if (it != s_sprites.end()) return it->second;
    // insert reports true only the first time a name is added, so a lookup repeated every frame
    // logs once until Clear.
    if (s_reportedMissing.insert(name).second)
        Log::Error(Log::Str("assets: no sprite named '", name, "' in the art manifest ",
                            s_manifestPath.empty() ? std::string("(none loaded)") : s_manifestPath));
    return nullptr;
}

void Assets::AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite) {
    // A null sprite is stored too: HasSprite then reports the name as present and GetSprite
    // returns null without logging.
    if (sprite) sprite->name = name;
    s_sprites[name] = std::move(sprite);
}

void Assets::Clear() {
    s_sprites.clear();
    s_reportedMissing.clear();
    s_manifestPath.clear();
}

}  // namespace engine
