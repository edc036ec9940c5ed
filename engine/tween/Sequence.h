#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceCore;

// Handle to a sequence: tweens and callbacks placed on one timeline, played, looped and killed
// as one. Build it before it first plays (additions after that are ignored); give nested tweens
// their settings before adding them. A nested tween's delay and loops count in its length (an
// endless child counts once); the sequence's own clock (SetUpdate) drives all its children.
//
//   Sequence s = Sequence::Create();
//   s.Append(slideIn).Join(fadeIn).AppendInterval(0.5f).AppendCallback([&] { ... });
//   s.SetLoops(-1);
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // At the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // At the start time of the last tween, callback or interval added.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float interval);
    // Moves everything already added later by `interval`.
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    // A Sequence is a Tween, so it can be nested in another sequence or stored as a Tween.
    operator Tween() const { return Tween(m_core); }  // NOLINT(google-explicit-constructor)

private:
    SequenceCore* sequence() const;
};

}  // namespace engine
