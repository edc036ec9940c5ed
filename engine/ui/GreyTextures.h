#pragma once
#include <map>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// Grey copies of textures for the greyscale material, made once from the CPU pixels and kept
// while their source lives.
class GreyTextures {
public:
    static std::shared_ptr<Texture> Of(const std::shared_ptr<Texture>& source);
    static void Clear() { s_cache.clear(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::shared_ptr<Texture> grey;
    };
    static inline std::map<const Texture*, Entry> s_cache;
};

}  // namespace engine
