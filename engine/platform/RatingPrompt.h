#pragma once
#include <functional>

namespace engine {

// Decides when to ask the player for a store rating: after enough counted events, not sooner than
// a delay after launch, and not again before a cooldown. The game supplies the prompt's face.
class RatingPrompt {
public:
    struct Settings {
        int minimumEvents = 11;
        float cooldownHours = 8.f;
        float delayAfterLaunchHours = 0.03333334f / 60.f;
    };

    void Configure(const Settings& settings) { m_settings = settings; }
    const Settings& settings() const { return m_settings; }
    // `nowHours` is the runner's real time in hours; Initialize starts the launch delay.
    void Initialize(double nowHours);
    bool initialized() const { return m_initialized; }

    void IncrementCustomCounter() { ++m_events; }
    int customCounter() const { return m_events; }

    bool CanShow(double nowHours) const;
    // Shows the prompt through `face` when allowed; returns whether it was shown.
    bool ShowIfAllowed(double nowHours, const std::function<void()>& face);

private:
    Settings m_settings;
    bool m_initialized = false;
    double m_launchHours = 0.0;
    double m_lastShownHours = -1.0;
    int m_events = 0;
};

}  // namespace engine
