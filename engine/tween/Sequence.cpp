/*
 * Forwards building calls to a shared core that Create makes and registers with the tween manager.
 * Each call returns the same handle so that calls can be chained. On a handle with no core, or one
 * that can no longer be controlled, they do nothing and give no error.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Create() {
    Sequence s;
    // A default-constructed handle does not get a core; this is where one is made.
    s.m_core = std::make_shared<SequenceCore>();
    TweenManager::Instance().Add(s.m_core);
    return s;
}

SequenceCore* Sequence::sequence() const {
    // The cast relies on the core being the SequenceCore that Create stored.
    return m_core && m_core->IsControllable() ? static_cast<SequenceCore*>(m_core.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceCore* s = sequence()) s->Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (SequenceCore* s = sequence()) s->Join(tween.core());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (SequenceCore* s = sequence()) s->Insert(time, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    if (SequenceCore* s = sequence()) s->AppendInterval(interval);
    return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
    if (SequenceCore* s = sequence()) s->PrependInterval(interval);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* s = sequence()) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (SequenceCore* s = sequence()) s->InsertCallback(time, std::move(callback));
    return *this;
}

}  // namespace engine
