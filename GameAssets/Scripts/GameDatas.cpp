/*
 * Gives the game one access point to the player's settings and saved progress, and pushes settings
 * on to the audio mixer and the localization. Getters read the copy in memory; setters change it
 * through Set, while methods that edit a container directly raise dirty themselves. Nothing
 * reaches storage until SaveDatas runs, and it does nothing unless dirty is set. Coins and upgrade
 * levels belong to the selected planet, so they resolve through SelectedWorld, and a planet
 * without a record reads as a fallback value and ignores writes.
 */
#include "GameDatas.h"

#include <algorithm>

#include "GameAssets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"

namespace Game {

namespace {

// IsBallUnlocked accepts this id without looking at the unlocked list. It is also the key under
// which UpdateSaveDatas stores the golden ball count of older saves.
constexpr int kGoldenBallId = 1;
// The same level VolumeToDecibels gives for a slider at 0; a slider at 0.5 gives -40 dB.
constexpr float kMutedDecibels = -80.0f;

// The mixer's volume in dB for a 0..1 slider: 0 is -80 dB (silent), 1 is 0 dB.
float VolumeToDecibels(float volume) { return volume * 80.0f - 80.0f; }

bool Contains(const std::vector<int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const char* LanguageName(Types::Language language) {
    switch (language) {
        case Types::Language::English:
            return "English";
    }
    return "";
}

}  // namespace

// ---- load and save ----

void GameDatas::LoadDatas() {
    m_playerPrefDatas = PlayerPrefDatas::LoadDatas();
    m_savedDatas = SavedDatas::LoadDatas();
    // Invoked last, so listeners find both the settings and the progress loaded.
    onLoadComplete.Invoke();
}

// Returns true if there was nothing to save or both stores took the data. The preferences are
// written even when the progress file failed, and dirty then stays set, so the next call tries
// both again.
bool GameDatas::SaveDatas() {
    if (!dirty) return true;
    const bool saved = SavedDatas::SaveDatas(m_savedDatas);
    m_playerPrefDatas.SaveDatas();
    // Comes after PlayerPrefDatas::SaveDatas, which only sets the values, and its result counts as
    // the outcome for the settings.
    const bool prefsSaved = engine::PlayerPrefs::Save();
    // Before the first load the record is not written on purpose; that is no failure.
    dirty = !(saved && prefsSaved);
    m_saveFailing = dirty;
    return !dirty;
}

// Sends the loaded settings through their setters so that the mixer and the localization take them
// over. Call it after LoadDatas and before other changes: it clears dirty at the end, and a change
// still waiting at that point would not be written by the next SaveDatas.
void GameDatas::LoadSettings() {
    SetIsSoundActive(isSoundActive());
    SetMusicVolume(musicVolume());
    SetSfxVolume(sfxVolume());
    SetLanguage(language());
    dirty = false;
}

// ---- settings ----

void GameDatas::SetIsSoundActive(bool value) {
    // Muting moves only the Master level. Music and Sfx keep their own levels, so turning the
    // sound on again restores the earlier mix.
    Set(m_playerPrefDatas.soundActive, value);
    engine::AudioMixer::main().SetFloat("Master", value ? 0.0f : kMutedDecibels);
}

void GameDatas::SetMusicVolume(float value) {
    Set(m_playerPrefDatas.musicVolume, value);
    engine::AudioMixer::main().SetFloat("Music", VolumeToDecibels(value));
}

void GameDatas::SetSfxVolume(float value) {
    Set(m_playerPrefDatas.sfxVolume, value);
    engine::AudioMixer::main().SetFloat("Sfx", VolumeToDecibels(value));
}

void GameDatas::SetIsVibrationActive(bool value) { Set(m_playerPrefDatas.vibrationActive, value); }

void GameDatas::SetLanguage(Types::Language value) {
    // The choice is stored even if the localization lacks the language; in that case only the
    // active language stays as it was.
    Set(m_playerPrefDatas.language, value);
    const std::string name = LanguageName(value);
    if (engine::Localization::HasLanguage(name)) {
        engine::Localization::SetCurrentLanguage(name);
    } else {
        engine::Log::Error(engine::Log::Str("the localization has no language ", name, "; the current language stays"));
    }
}

void GameDatas::SetEnableOENotifications(bool value) { Set(m_playerPrefDatas.enableOENotifications, value); }

void GameDatas::SetFirstTimeOEPopup(bool value) { Set(m_playerPrefDatas.firstTimeOEPopup, value); }

// ---- planet records ----

const GameDatas::SavedDatas::WorldData* GameDatas::FindWorld(int worldId) const {
    // Uses find instead of the index operator, so asking for an unknown planet does not add a
    // record. Callers must handle nullptr.
    auto it = m_savedDatas.worldDatas.find(worldId);
    return it == m_savedDatas.worldDatas.end() ? nullptr : &it->second;
}

GameDatas::SavedDatas::WorldData* GameDatas::FindWorld(int worldId) {
    auto it = m_savedDatas.worldDatas.find(worldId);
    return it == m_savedDatas.worldDatas.end() ? nullptr : &it->second;
}

// Looked up on each call, so a changed selection takes effect at once for coins and levels.
const GameDatas::SavedDatas::WorldData* GameDatas::SelectedWorld() const {
    return FindWorld(m_savedDatas.selectedWorldId);
}

GameDatas::SavedDatas::WorldData* GameDatas::SelectedWorld() { return FindWorld(m_savedDatas.selectedWorldId); }

// ---- currencies and upgrade levels (of the selected planet) ----

uint64_t GameDatas::coins() const { return SelectedWorld() ? SelectedWorld()->coins : 0; }

// Without a record for the selected planet the value is dropped, and coins() goes on returning 0.
void GameDatas::SetCoins(uint64_t value) {
    if (auto* w = SelectedWorld()) Set(w->coins, value);
}

void GameDatas::SetDiamonds(int value) { Set(m_savedDatas.diamonds, value); }

int GameDatas::strengthLevel() const { return SelectedWorld() ? SelectedWorld()->strengthLevel : 0; }

void GameDatas::SetStrengthLevel(int value) {
    if (auto* w = SelectedWorld()) Set(w->strengthLevel, value);
}

int GameDatas::speedLevel() const { return SelectedWorld() ? SelectedWorld()->speedLevel : 0; }

void GameDatas::SetSpeedLevel(int value) {
    if (auto* w = SelectedWorld()) Set(w->speedLevel, value);
}

int GameDatas::bounceLevel() const { return SelectedWorld() ? SelectedWorld()->bounceLevel : 0; }

void GameDatas::SetBounceLevel(int value) {
    if (auto* w = SelectedWorld()) Set(w->bounceLevel, value);
}

// UpgradeType values: Strength 0, Speed 1, Bounce 2; GoldenBall 3 has no level.
int GameDatas::GetUpgradeLevel(int type) const {
    switch (type) {
        case 0:
            return strengthLevel();
        case 1:
            return speedLevel();
        case 2:
            return bounceLevel();
        default:
            return 0;
    }
}

// Accepts the same type numbers as GetUpgradeLevel. Type 3 and unknown types are ignored here,
// just as they read as level 0 there.
void GameDatas::SetUpgradeLevel(int type, int level) {
    switch (type) {
        case 0:
            SetStrengthLevel(level);
            break;
        case 1:
            SetSpeedLevel(level);
            break;
        case 2:
            SetBounceLevel(level);
            break;
        default:
            break;
    }
}

// ---- characters ----

void GameDatas::SetSelectedCharacterId(int value) { Set(m_savedDatas.selectedCharacterId, value); }

void GameDatas::SetSelectedCharacterType(int value) { Set(m_savedDatas.selectedCharacterType, value); }

bool GameDatas::IsCharacterUnlocked(int characterId) const {
    return Contains(m_savedDatas.unlockedCharacters, characterId);
}

// The check keeps the id from being listed twice. dirty is raised even if the character was
// already unlocked.
void GameDatas::UnlockCharacter(int characterId) {
    if (!IsCharacterUnlocked(characterId)) m_savedDatas.unlockedCharacters.push_back(characterId);
    dirty = true;
}

// A character's id is its index in the catalog, so reordering the catalog would change what the
// saved ids mean. Disabled entries are left out, and without assets the list is empty.
std::vector<int> GameDatas::UnlockableBasketers() const {
    std::vector<int> ids;
    if (!m_assets) return ids;
    for (size_t i = 0; i < m_assets->basketers.size(); ++i) {
        const int id = static_cast<int>(i);
        if (m_assets->basketers[i].enabled && !IsCharacterUnlocked(id)) ids.push_back(id);
    }
    return ids;
}

int GameDatas::UnlockRandomCharacter() {
    const std::vector<int> candidates = UnlockableBasketers();
    // Returning -1 here also keeps an empty list from being indexed below. Callers must check for
    // it before using the id.
    if (candidates.empty()) return -1;
    const int id = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    UnlockCharacter(id);
    return id;
}

void GameDatas::UnlockAllCharacter() {
    if (!m_assets) return;
    for (size_t i = 0; i < m_assets->basketers.size(); ++i) {
        // Disabled catalog entries stay locked, the same rule UnlockableBasketers follows.
        if (m_assets->basketers[i].enabled) UnlockCharacter(static_cast<int>(i));
    }
}

bool GameDatas::IsMissionCharacterUnlocked(int characterId) const {
    return Contains(m_savedDatas.unlockedMissionCharacters, characterId);
}

// Mission characters have a list of their own, so an id unlocked here does not count in
// IsCharacterUnlocked.
void GameDatas::UnlockMissionCharacter(int characterId) {
    if (!IsMissionCharacterUnlocked(characterId)) m_savedDatas.unlockedMissionCharacters.push_back(characterId);
    dirty = true;
}

void GameDatas::SetIsInstagramCharacterUnlocked(bool value) { Set(m_savedDatas.isInstagramCharacterUnlocked, value); }

// ---- balls ----

void GameDatas::SetSelectedBallId(int value) { Set(m_savedDatas.selectedBallId, value); }

bool GameDatas::IsBallUnlocked(int ballId) const {
    return ballId == kGoldenBallId || Contains(m_savedDatas.unlockedBalls, ballId);
}

void GameDatas::UnlockBall(int ballId) {
    // Tests the list itself rather than IsBallUnlocked, which is true for the golden ball even
    // when it is not in the list.
    if (!Contains(m_savedDatas.unlockedBalls, ballId)) m_savedDatas.unlockedBalls.push_back(ballId);
    dirty = true;
}

int GameDatas::GetBallCount(int ballId) const {
    auto it = m_savedDatas.temporaryBallLaunches.find(ballId);
    return it == m_savedDatas.temporaryBallLaunches.end() ? 0 : it->second;
}

void GameDatas::AddBalls(int ballId, int count) {
    // The index operator inserts a missing ball with count 0 before adding, so no earlier entry is
    // needed.
    m_savedDatas.temporaryBallLaunches[ballId] += count;
    dirty = true;
}

// Returns the number left: a count of 3 becomes 2 and 2 is returned. An unknown ball returns 0 and
// changes nothing. The entry stays in the map when its count reaches 0.
int GameDatas::RemoveBall(int ballId) {
    auto it = m_savedDatas.temporaryBallLaunches.find(ballId);
    if (it == m_savedDatas.temporaryBallLaunches.end()) return 0;
    dirty = true;
    return --it->second;
}

void GameDatas::SetAlreadyUsedAGoldenBall(bool value) { Set(m_savedDatas.alreadyUsedAGoldenBall, value); }

// ---- planets ----

void GameDatas::SetSelectedWorldId(int value) { Set(m_savedDatas.selectedWorldId, value); }

bool GameDatas::IsWorldUnlocked(int worldId) const { return Contains(m_savedDatas.unlockedWorlds, worldId); }

// Adds the planet to the list and makes sure it has a record. Without a record SetCoins, the level
// setters and the goal and score setters would have no effect for it.
void GameDatas::UnlockWorld(int worldId) {
    if (!IsWorldUnlocked(worldId)) {
        m_savedDatas.unlockedWorlds.push_back(worldId);
        // A record the save already holds for this planet keeps its coins, levels, goal and best.
        m_savedDatas.worldDatas.try_emplace(worldId, SavedDatas::WorldData(1, 0, 0));
    }
    dirty = true;
}

int GameDatas::GetWorldMultiplier(int worldId) const {
    // The fallback is 1 rather than 0, so multiplying by it leaves an amount unchanged for a
    // planet without a record.
    return FindWorld(worldId) ? FindWorld(worldId)->goldMultiplier : 1;
}

void GameDatas::SetWorldMultiplier(int worldId, int multiplier) {
    if (auto* w = FindWorld(worldId)) Set(w->goldMultiplier, multiplier);
}

int GameDatas::GetWorldCurrentGoal(int worldId) const {
    return FindWorld(worldId) ? FindWorld(worldId)->currentGoal : 0;
}

void GameDatas::IncrementWorldCurrentGoal(int worldId) {
    if (auto* w = FindWorld(worldId)) Set(w->currentGoal, w->currentGoal + 1);
}

int GameDatas::GetWorldBestScore(int worldId) const { return FindWorld(worldId) ? FindWorld(worldId)->highScore : 0; }

void GameDatas::SetWorldBestScore(int worldId, int score) {
    // Stores the score as given; comparing it with the earlier best is up to the caller.
    if (auto* w = FindWorld(worldId)) Set(w->highScore, score);
}

// ---- missions ----

const GameDatas::SavedDatas::MissionData* GameDatas::FindMission(int index) const {
    // Returns nullptr for a mission that was never updated. The getters then report 0 or false
    // without creating an entry; only UpdateMission adds one.
    auto it = m_savedDatas.missions.find(index);
    return it == m_savedDatas.missions.end() ? nullptr : &it->second;
}

int GameDatas::GetMissionLevel(int index) const { return FindMission(index) ? FindMission(index)->level : 0; }

int GameDatas::GetMissionProgression(int index) const {
    return FindMission(index) ? FindMission(index)->progression : 0;
}

bool GameDatas::GetMissionClaimState(int index) const { return FindMission(index) && FindMission(index)->canBeClaimed; }

bool GameDatas::GetMissionPushState(int index) const { return FindMission(index) && FindMission(index)->pushed; }

void GameDatas::SetMissionPushState(int index, bool value) {
    auto it = m_savedDatas.missions.find(index);
    if (it != m_savedDatas.missions.end()) Set(it->second.pushed, value);
}

bool GameDatas::GetMissionCompleteState(int index) const { return FindMission(index) && FindMission(index)->completed; }

// The quantity of a catalog mission level; 0 for a level the catalog does not have.
int GameDatas::MissionLevelQuantity(int index, int level) const {
    // The negative test comes before the cast to size_t, where a negative index would turn into a
    // huge one. Missing assets and an index past the end give 0 as well.
    if (!m_assets || index < 0 || static_cast<size_t>(index) >= m_assets->missions.size()) return 0;
    const auto& levels = m_assets->missions[static_cast<size_t>(index)].levels;
    return level >= 0 && static_cast<size_t>(level) < levels.size() ? levels[static_cast<size_t>(level)].quantity : 0;
}

// Records a mission's level and progression and decides whether its reward can be claimed. A plain
// update passes the current level; with reset, level is the new one and the quantity of the level
// before it is paid off. Example with quantities 10 and 20: level 1, progression 12 and reset
// store a progression of 2, and since 2 is below 20 nothing can be claimed yet.
void GameDatas::UpdateMission(int index, int level, int progression, bool reset) {
    auto [it, added] = m_savedDatas.missions.try_emplace(index, level, progression, false, false, false);
    SavedDatas::MissionData& m = it->second;
    // A completed mission is frozen: later calls change nothing and do not raise dirty.
    if (m.completed) return;
    dirty = true;
    if (!added) {
        m.level = level;
        m.progression = progression;
    }
    int p = progression;
    if (reset) {
        m.canBeClaimed = false;
        const int levelCount = m_assets && index >= 0 && static_cast<size_t>(index) < m_assets->missions.size()
                                   ? static_cast<int>(m_assets->missions[static_cast<size_t>(index)].levels.size())
                                   : 0;
        // Levels count from 0, so a level equal to the count means the last one has been passed.
        // With two levels, level 2 is stored as 1 and the mission is marked completed.
        if (m.level == levelCount) {
            m.level = levelCount - 1;
            m.completed = true;
        }
        // Uses the level argument, not m.level, which may just have been lowered. With two levels
        // and level 2 this subtracts the quantity of level 1, the last one; 25 against 20 leaves
        // 5.
        m.progression -= MissionLevelQuantity(index, level - 1);  // the surplus carries over
        if (m.completed) return;
        p = m.progression;
    }
    // A quantity of 0 marks a level the catalog does not have, and testing it first avoids
    // dividing by zero. The integer division reaches 1 once the progression covers the quantity:
    // 19 / 20 is 0, 20 / 20 is 1. The flag is only raised here; a reset lowers it.
    const int q = MissionLevelQuantity(index, level);
    if (q != 0 && p / q >= 1) m.canBeClaimed = true;
}

void GameDatas::SetIsMissionsUpdated(bool value) { Set(m_savedDatas.isMissionsUpdated, value); }

// Takes the list by value and moves it on, so a caller passing a temporary avoids a copy.
void GameDatas::SetScoreWithCharactersMissionIDs(std::vector<int32_t> value) {
    Set(m_savedDatas.scoreWithCharactersMissionIDs, std::move(value));
}

// ---- counters, flags and time stamps ----

void GameDatas::SetIsFirstJackpot(bool value) { Set(m_savedDatas.isFirstJackpot, value); }
void GameDatas::SetJackpotProgression(int value) { Set(m_savedDatas.jackpotProgression, value); }
void GameDatas::SetLifetimeShots(int value) { Set(m_savedDatas.lifetimeShots, value); }
void GameDatas::SetRatingPromptShown(int value) { Set(m_savedDatas.ratingPromptShown, value); }
void GameDatas::SetSessionCount(int value) { Set(m_savedDatas.sessionCount, value); }
// The time stamps and day counts are passed on as given. Nothing here compares them with each
// other or with the clock, so callers must supply consistent values.
void GameDatas::SetLastFreeGiftTime(uint32_t value) { Set(m_savedDatas.lastFreeGiftTime, value); }
void GameDatas::SetLastDailyGiftTime(uint32_t value) { Set(m_savedDatas.lastDailyGiftTime, value); }
void GameDatas::SetLastApplicationLaunchTime(uint32_t value) { Set(m_savedDatas.lastApplicationLaunchTime, value); }
void GameDatas::SetFirstApplicationLaunchTime(uint32_t value) { Set(m_savedDatas.firstApplicationLaunchTime, value); }
void GameDatas::SetLastApplicationQuitTime(uint32_t value) { Set(m_savedDatas.lastApplicationQuitTime, value); }
void GameDatas::SetConsecutiveDaysLaunches(uint32_t value) { Set(m_savedDatas.consecutiveDaysLaunches, value); }
void GameDatas::SetTotalDaysLaunches(uint32_t value) { Set(m_savedDatas.totalDaysLaunches, value); }

}  // namespace Game
