#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/TweenBase.h"

namespace engine {

TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

void TweenManager::Add(std::shared_ptr<TweenBase> tween) { m_tweens.push_back(std::move(tween)); }

void TweenManager::Compact() {
    if (!m_dirty || m_updating) return;
    m_dirty = false;
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenBase>& t) { return !t->IsControllable(); });
}

void TweenManager::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    Compact();
    m_updating = true;
    // Tweens added by callbacks land past `count` and wait for the next frame. The vector may
    // grow meanwhile, but nothing leaves it until Compact, so each tween stays alive while used.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenBase* tween = m_tweens[i].get();
        if (!tween->IsPlaying() || tween->IsNested()) continue;
        tween->Advance(tween->IsUnscaled() ? unscaledDeltaTime : scaledDeltaTime);
    }
    m_updating = false;
    Compact();
}

template <class Match, class Action>
int TweenManager::ForEach(Match match, Action action) {
    int acted = 0;
    // Tweens created by the callbacks are left alone. As in Update, nothing leaves the vector
    // before Compact, so each entry is read afresh and stays alive while its action runs.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenBase* tween = m_tweens[i].get();
        if (!tween->IsControllable() || !match(*tween)) continue;
        action(*tween);
        ++acted;
    }
    return acted;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    if (target == nullptr) return 0;  // null means "no target", not "every untargeted tween"
    return ForEach([&](const TweenBase& t) { return t.target() == target; }, [&](TweenBase& t) { t.Kill(complete); });
}

int TweenManager::CompleteByTarget(const void* target, bool withCallbacks) {
    if (target == nullptr) return 0;
    return ForEach([&](const TweenBase& t) { return t.target() == target && !t.IsComplete(); },
                   [&](TweenBase& t) { t.Complete(withCallbacks); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return ForEach([&](const TweenBase& t) { return t.id() == id; }, [&](TweenBase& t) { t.Kill(complete); });
}

int TweenManager::CompleteById(std::string_view id, bool withCallbacks) {
    return ForEach([&](const TweenBase& t) { return t.id() == id && !t.IsComplete(); },
                   [&](TweenBase& t) { t.Complete(withCallbacks); });
}

int TweenManager::KillAll(bool complete) {
    return ForEach([](const TweenBase&) { return true; }, [&](TweenBase& t) { t.Kill(complete); });
}

bool TweenManager::IsTweening(const void* target) const {
    if (target == nullptr) return false;
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&](const std::shared_ptr<TweenBase>& t) {
        return t->IsControllable() && !t->IsComplete() && t->target() == target;
    });
}

std::vector<const void*> TweenManager::LiveTargets() const {
    std::vector<const void*> targets;
    for (const std::shared_ptr<TweenBase>& t : m_tweens)
        if (t->IsControllable() && !t->IsComplete() && t->target()) targets.push_back(t->target());
    return targets;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(),
                                          [](const std::shared_ptr<TweenBase>& t) { return t->IsControllable(); }));
}

}  // namespace engine
