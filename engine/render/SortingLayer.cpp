/*
 * Turns layer names into ids and back by position in one shared list, so replacing the list with
 * Configure can change which layer an id already handed out refers to.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {

void SortingLayer::Configure(std::vector<std::string> names) {
    if (!names.empty()) s_names = std::move(names);
}

int SortingLayer::NameToID(const std::string& name) {
    const auto it = std::find(s_names.begin(), s_names.end(), name);
    if (it != s_names.end()) return static_cast<int>(it - s_names.begin());
    // Ends the recursion below when the list itself holds no "Default".
    if (name == "Default") return 0;
    return NameToID("Default");
}

std::string SortingLayer::IDToName(int id) {
    if (id < 0 || id >= static_cast<int>(s_names.size())) return "Default";
    return s_names[static_cast<size_t>(id)];
}

}  // namespace engine
