#pragma once
#include <string>
#include <vector>

namespace engine {

// Named sorting layers, drawn in list order (a layer's id is its position). The list is data:
// Configure replaces it; the default is Background, Default, World, Foreground, Effects.
class SortingLayer {
public:
    static void Configure(std::vector<std::string> names);
    static const std::vector<std::string>& layers() { return s_names; }
    // The id of a layer name; unknown names give the "Default" layer's id (or 0).
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
    static int defaultID() { return NameToID("Default"); }

private:
    static inline std::vector<std::string> s_names{"Background", "Default", "World", "Foreground", "Effects"};
};

}  // namespace engine
