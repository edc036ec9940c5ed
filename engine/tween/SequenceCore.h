#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenBase.h"

namespace engine {

// A timeline of nested tweens and callbacks placed at fixed times. Moving forward updates the
// children in time order, moving backward (yoyo loops, rewinds) in reverse order, so several
// children on one property hand over cleanly. Children can only be added before it starts.
class SequenceCore final : public TweenBase {
public:
    SequenceCore();

    void Insert(float time, std::shared_ptr<TweenBase> tween);
    void Append(std::shared_ptr<TweenBase> tween) { Insert(Duration(false), std::move(tween)); }
    void Join(std::shared_ptr<TweenBase> tween) { Insert(m_lastInsertTime, std::move(tween)); }
    void InsertCallback(float time, Callback callback);
    void AppendCallback(Callback callback) { InsertCallback(Duration(false), std::move(callback)); }
    void AppendInterval(float interval);
    void PrependInterval(float interval);

    void Rewind() override;

protected:
    void Render(int loop, float pos, bool withCallbacks) override;
    void OnLoopStart(int loop) override;
    void OnKilled() override;

private:
    struct Entry {
        float time = 0.f;
        std::shared_ptr<TweenBase> tween;  // null for a callback
        Callback callback;
    };

    bool CanEdit() const { return !IsStarted() && !IsKilled() && !IsNested(); }
    void Place(Entry entry, float end);
    void MoveChildren(float time, bool withCallbacks);

    std::vector<Entry> m_entries;  // sorted by time, stable
    float m_lastInsertTime = 0.f;
    float m_lastTime = -1.f;  // timeline position last rendered; -1 before the first
};

}  // namespace engine
