/*
 * Builds one text child per given string, flattened to zero height, and inserts a springing growth
 * tween for each into a sequence at evenly spaced start times. One entry point hands the sequence
 * to its caller, the other keeps it in the component and colours the letters along a gradient.
 * Letters are removed on awake and on disable, which can happen while their tweens still run, so
 * the tweens check that their object is alive.
 */
#include "Game/WordAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void WordAnimator::Awake() { ClearLetters(); }

void WordAnimator::OnDisable() { ClearLetters(); }

void WordAnimator::OnDestroy() { m_sequence.Kill(); }

void WordAnimator::ClearLetters() {
    // The template may itself be a child of this transform; it has to survive, because later
    // letters copy their look from it.
    const engine::GameObject* keep = m_letterTemplate ? m_letterTemplate->gameObject() : nullptr;
    for (engine::Transform* child : transform()->children())
        if (child->gameObject() != keep) engine::Object::Destroy(child->gameObject());
}

// Needs a template: both callers return early when there is none.
engine::Text* WordAnimator::CreateLetter(const std::string& word, engine::Color color) {
    const engine::Text* model = m_letterTemplate;
    auto* rect = engine::RectTransform::Create("Letter", transform()->gameObject()->GetComponent<engine::RectTransform>());
    if (const auto* modelRect = model->gameObject()->GetComponent<engine::RectTransform>()) {
        rect->SetAnchors(modelRect->anchorMin(), modelRect->anchorMax());
        rect->SetPivot(modelRect->pivot());
        rect->SetSizeDelta(modelRect->sizeDelta());
    }
    auto* letter = rect->gameObject()->AddComponent<engine::Text>();
    letter->fontPath = model->fontPath;
    letter->fontSize = fontSize > 0 ? fontSize : model->fontSize;
    letter->alignment = model->alignment;
    letter->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    letter->verticalOverflow = engine::Text::VerticalWrapMode::Overflow;
    letter->raycastTarget = false;
    letter->SetText(word);
    letter->SetColor(color);
    // Zero height hides the letter until its tween begins, and is the value the tween grows from.
    rect->transform()->SetLocalScale({1.f, 0.f, 1.f});
    rect->gameObject()->SetActive(true);
    return letter;
}

engine::Tween WordAnimator::GrowY(engine::Text* letter, float duration) {
    engine::Transform* t = letter->transform();
    // The id is captured beside the pointer so the tween can test for a destroyed letter before
    // touching it. A dead letter reads as 1, the end value, and writes are dropped.
    const uint64_t id = letter->gameObject()->GetInstanceID();
    return engine::Tween::To([t, id] { return engine::Object::IsAlive(id) ? t->localScale().y : 1.f; },
                             [t, id](float y) {
                                 if (!engine::Object::IsAlive(id)) return;
                                 engine::Vector3 s = t->localScale();
                                 t->SetLocalScale({s.x, y, s.z});
                             },
                             1.f, duration)
        .SetEase(engine::Ease::OutElastic);
}

void WordAnimator::AnimateWordsSequence(const std::vector<std::string>& words, engine::Color wordColor,
                                        float timeBetweenLetters, float tweenDuration, engine::Sequence& anim) {
    // Created before the template check, so the caller receives an empty sequence rather than its
    // old one when there is nothing to animate.
    anim = engine::Sequence::Create();
    if (!m_letterTemplate) return;
    float at = 0.f;
    for (const std::string& word : words) {
        // Start times ignore the tween's length, so letters overlap when the gap is shorter: a gap
        // of 0.1 starts them at 0, 0.1, 0.2. Empty strings take a slot too.
        anim.Insert(at, GrowY(CreateLetter(word, wordColor), tweenDuration));
        at += timeBetweenLetters;
    }
}

void WordAnimator::AnimateWords(const std::vector<std::string>& words, const engine::Gradient& gradient,
                                float timeBetweenLetters, float tweenDuration) {
    m_sequence = engine::Sequence::Create();
    if (!m_letterTemplate) return;
    const size_t count = words.size();
    float at = 0.f;
    for (size_t i = 0; i < count; ++i) {
        // A lone letter takes the gradient's start colour.
        const float position = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f;
        m_sequence.Insert(at, GrowY(CreateLetter(words[i], gradient.Evaluate(position)), tweenDuration));
        at += timeBetweenLetters;
    }
}

std::vector<std::string> WordAnimator::Letters(const std::string& text) {
    std::vector<std::string> letters{""};
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes are
        // taken. A byte that fits no pattern counts as one, so the loop keeps advancing on
        // malformed text.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        std::string letter = text.substr(i, n);
        letters.push_back(letter == " " ? "\xC2\xA0" : letter);
        i += n;
    }
    letters.emplace_back("");
    return letters;
}
