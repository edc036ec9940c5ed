#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Text;
}

// Letters that pop in one after another: each given word (the callers pass single characters)
// becomes a child letter, flattened, then springs to full height.
class WordAnimator : public engine::Component {
public:
    engine::Text* m_letterTemplate = nullptr;  // the look of one letter; kept outside the letters
    int fontSize = 0;                          // the letters' size; 0 keeps the template's
    engine::Sequence m_sequence;

    void AnimateWordsSequence(const std::vector<std::string>& words, engine::Color wordColor, float timeBetweenLetters,
                              float tweenDuration, engine::Sequence& anim);
    void AnimateWords(const std::vector<std::string>& words, const engine::Gradient& gradient, float timeBetweenLetters,
                      float tweenDuration);
    // The text as single characters (whole UTF-8 sequences), with the empty pieces a split on the
    // empty pattern gives at each end. A space becomes a no-break space, which keeps its width
    // when the letters are laid out one by one.
    static std::vector<std::string> Letters(const std::string& text);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ClearLetters();
    engine::Text* CreateLetter(const std::string& word, engine::Color color);
    static engine::Tween GrowY(engine::Text* letter, float duration);
};
