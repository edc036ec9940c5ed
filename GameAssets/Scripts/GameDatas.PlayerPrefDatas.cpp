/*
 * Copies the player's settings between a PlayerPrefDatas value and the engine's key-value
 * preferences. Loading starts from a default-constructed value and replaces a stored field only
 * when its key exists, so a first run keeps the defaults. Saving only calls the setters;
 * GameDatas::SaveDatas follows it with PlayerPrefs::Save.
 */
#include "GameDatas.h"

#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"

namespace Game {

using engine::PlayerPrefs;

GameDatas::PlayerPrefDatas GameDatas::PlayerPrefDatas::LoadDatas() {
    PlayerPrefDatas prefs;
    // Without the HasKey test a missing key could replace the field's default. Flags are stored as
    // integers, so 0 reads as false and any other value as true.
    if (PlayerPrefs::HasKey(PlayerPrefKey::SoundActive))
        prefs.soundActive = PlayerPrefs::GetInt(PlayerPrefKey::SoundActive) != 0;
    if (PlayerPrefs::HasKey(PlayerPrefKey::MusicVolume))
        prefs.musicVolume = PlayerPrefs::GetFloat(PlayerPrefKey::MusicVolume);
    if (PlayerPrefs::HasKey(PlayerPrefKey::SfxVolume))
        prefs.sfxVolume = PlayerPrefs::GetFloat(PlayerPrefKey::SfxVolume);
    if (PlayerPrefs::HasKey(PlayerPrefKey::EnableOENotifications)) {
        prefs.enableOENotifications = PlayerPrefs::GetInt(PlayerPrefKey::EnableOENotifications) != 0;
    }
    if (PlayerPrefs::HasKey(PlayerPrefKey::FirstTimeOEPopup))
        prefs.firstTimeOEPopup = PlayerPrefs::GetInt(PlayerPrefKey::FirstTimeOEPopup) != 0;
    // The localization's current language, when it names one of ours.
    if (engine::Localization::currentLanguage() == "English") prefs.language = Types::Language::English;
    return prefs;
}

void GameDatas::PlayerPrefDatas::SaveDatas() const {
    PlayerPrefs::SetInt(PlayerPrefKey::SoundActive, soundActive ? 1 : 0);
    PlayerPrefs::SetFloat(PlayerPrefKey::MusicVolume, musicVolume);
    PlayerPrefs::SetFloat(PlayerPrefKey::SfxVolume, sfxVolume);
    PlayerPrefs::SetInt(PlayerPrefKey::Language, static_cast<int>(language));
    PlayerPrefs::SetInt(PlayerPrefKey::EnableOENotifications, enableOENotifications ? 1 : 0);
    PlayerPrefs::SetInt(PlayerPrefKey::FirstTimeOEPopup, firstTimeOEPopup ? 1 : 0);
}

}  // namespace Game
