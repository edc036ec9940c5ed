#pragma once
#include <memory>

#include "Game/GameManager.h"
#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace Game::UI {

// The global interface sounds, played through static calls. The first instance to run is the
// one in charge; later ones remove their object. Every call does nothing while none exists.
class UISounds : public engine::Component {
public:
    // Set in the scene.
    engine::AudioSource* m_clicSound = nullptr;
    engine::AudioSource* m_coinGainSound = nullptr;
    engine::AudioSource* m_endGameSound = nullptr;
    engine::AudioSource* m_jaugePerfectSound = nullptr;
    engine::AudioSource* m_jaugeNonPerfectSound = nullptr;
    engine::AudioSource* m_congratulationSound = nullptr;
    engine::AudioSource* m_birdSound = nullptr;
    std::shared_ptr<engine::AudioClip> m_birdyClip;
    std::shared_ptr<engine::AudioClip> m_eagleClip;
    std::shared_ptr<engine::AudioClip> m_albatrosClip;

    static UISounds* singleton() { return s_singleton; }

    static void PlayClickSound();
    static void PlayCoinGainSound();
    static void PlayEndGameSound();
    static void PlayJaugePerfectSound();
    static void PlayJaugeNonPerfectSound();
    static void PlayCongratulationSound();
    static void PlayBirdSound(GameManager::HoleScores holeScore);

    // An object with the sources and clips of the game's interface sounds.
    static UISounds* Create(engine::GameObject* parent = nullptr);

    void Awake() override;
    void OnDestroy() override;

private:
    static void Play(engine::AudioSource* UISounds::*source);
    static inline UISounds* s_singleton = nullptr;
};

}  // namespace Game::UI
