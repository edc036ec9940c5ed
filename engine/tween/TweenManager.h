#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Easing.h"

namespace engine {

class TweenBase;

// Owns every top-level tween and advances them once per frame. Kills are marked at once and the
// dead tweens dropped between updates, so callbacks may kill or create tweens freely; a tween
// created during Update starts advancing on the next Update. Only top-level tweens (not the ones
// nested in a sequence) are found by target or id.
class TweenManager {
public:
    static TweenManager& Instance();

    // Called by the frame loop once per frame; unscaled tweens take the unscaled delta.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);

    // Each returns how many tweens it acted on.
    int KillByTarget(const void* target, bool complete = false);
    int CompleteByTarget(const void* target, bool withCallbacks = true);
    int KillById(std::string_view id, bool complete = false);
    int CompleteById(std::string_view id, bool withCallbacks = true);
    int KillAll(bool complete = false);
    // A live, unfinished top-level tween on this target exists (playing or paused).
    bool IsTweening(const void* target) const;
    int ActiveCount() const;
    // The targets of the live, unfinished top-level tweens (those that have one); for consistency checks.
    std::vector<const void*> LiveTargets() const;

    // Easing of new value tweens that are given none.
    Ease defaultEase = Ease::OutQuad;

    void Add(std::shared_ptr<TweenBase> tween);
    void MarkDirty() { m_dirty = true; }

private:
    TweenManager() = default;
    void Compact();
    template <class Match, class Action>
    int ForEach(Match match, Action action);

    std::vector<std::shared_ptr<TweenBase>> m_tweens;
    bool m_dirty = false;
    bool m_updating = false;
};

}  // namespace engine
