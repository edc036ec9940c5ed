/*
 * Plays interface sounds through static functions that all go through one shared instance. Awake
 * claims that role and OnDestroy gives it up, while Create builds an instance with a child object
 * and audio source for each sound.
 */
#include "UI/UISounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Game::UI {

void UISounds::Awake() {
    if (s_singleton && s_singleton != this) {
        // The whole object goes, with any child sources, and the instance in charge is left as it
        // is.
        engine::Object::Destroy(gameObject());
        return;
    }
    s_singleton = this;
}

void UISounds::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the instance in charge.
    if (s_singleton == this) s_singleton = nullptr;
}

// Takes a pointer to member, so callers can name a source before anyone knows whether an instance
// exists. A source left unset stays silent.
void UISounds::Play(engine::AudioSource* UISounds::*source) {
    if (!s_singleton) return;
    if (engine::AudioSource* s = s_singleton->*source) s->Play();
}

void UISounds::PlayClickSound() { Play(&UISounds::m_clicSound); }
void UISounds::PlayCoinGainSound() { Play(&UISounds::m_coinGainSound); }
void UISounds::PlayEndGameSound() { Play(&UISounds::m_endGameSound); }
void UISounds::PlayJaugePerfectSound() { Play(&UISounds::m_jaugePerfectSound); }
void UISounds::PlayJaugeNonPerfectSound() { Play(&UISounds::m_jaugeNonPerfectSound); }
void UISounds::PlayCongratulationSound() { Play(&UISounds::m_congratulationSound); }

// The scores share one source, so the clip is swapped just before playing.
void UISounds::PlayBirdSound(GameManager::HoleScores holeScore) {
    if (!s_singleton) return;
    engine::AudioSource* bird = s_singleton->m_birdSound;
    if (!bird) return;
    switch (holeScore) {
        case GameManager::HoleScores::Birdie: bird->clip = s_singleton->m_birdyClip; break;
        case GameManager::HoleScores::Eagle: bird->clip = s_singleton->m_eagleClip; break;
        case GameManager::HoleScores::Albatros: bird->clip = s_singleton->m_albatrosClip; break;
        default: break;  // replays the clip it last had
    }
    bird->Play();
}

UISounds* UISounds::Create(engine::GameObject* parent) {
    engine::ConstructionScope scope;
    engine::GameObject* root = engine::GameObject::Create("UISounds", parent);
    // The clip's name also becomes the name of the child object.
    auto source = [root](const char* clip) {
        engine::GameObject* go = engine::GameObject::Create(clip, root);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = engine::AudioClip::Load(clip);
        return s;
    };
    auto* sounds = root->AddComponent<UISounds>();
    sounds->m_clicSound = source("click");
    sounds->m_coinGainSound = source("coin_gain");
    sounds->m_endGameSound = source("end_game");
    sounds->m_jaugePerfectSound = source("gauge_perfect");
    sounds->m_jaugeNonPerfectSound = source("gauge_not_perfect");
    sounds->m_congratulationSound = source("congratulation");
    // This first clip is heard for a score without its own clip, until one of the three below has
    // replaced it.
    sounds->m_birdSound = source("bird");
    sounds->m_birdyClip = engine::AudioClip::Load("birdie");
    sounds->m_eagleClip = engine::AudioClip::Load("eagle");
    sounds->m_albatrosClip = engine::AudioClip::Load("albatros");
    return sounds;
}

}  // namespace Game::UI
