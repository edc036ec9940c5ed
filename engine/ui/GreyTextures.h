#pragma once
#include <map>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// Grey copies of textures for the greyscale material, made from the source's pixels and kept
// while their source lives and they are drawn. A copy holds only the renderer's pixels; one not
// drawn for a while (or made for an older renderer) is made again when next asked for.
class GreyTextures {
public:
    static std::shared_ptr<Texture> Of(const std::shared_ptr<Texture>& source);
    static void Clear() { s_cache.clear(); }
    // Forgets the copies not drawn during the last `idleSeconds` of real time.
    static void ReleaseIdle(double idleSeconds);
    static size_t size() { return s_cache.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::shared_ptr<Texture> grey;
    };
    static inline std::map<const Texture*, Entry> s_cache;
};

}  // namespace engine
