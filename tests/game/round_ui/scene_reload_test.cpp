// The main scene left and loaded again in one run, as after a travel: what its objects subscribed
// to class-wide events goes with them, so the next scene's handlers are the only ones raised.
#include <cstddef>

#include "ApplicationManager.h"
#include "Game/Basketer.h"
#include "Game/Entities/Ball.h"
#include "GameDatas.h"
#include "RoundUIFixture.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopCardHC.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "UI/AUIPopup.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "engine/app/App.h"

namespace roundtest {
namespace {

namespace MS = Game::Scene::MainScene::UI;
using Game::Scene::MainScene::MainSceneManager;
using State = MS::AShopCard::State;
using Type = MS::AShopCard::Type;

struct ClassWideEvent {
    const char* name;
    size_t (*count)();
};

// Every class-wide event an object of the main scene may subscribe to.
const ClassWideEvent kEvents[] = {
    {"EndGamePanel::onCharacterUnlocked", [] { return MS::EndGamePanel::onCharacterUnlocked.Count(); }},
    {"MainSceneManager::OnMissionCharacterUnlocked",
     [] { return MainSceneManager::OnMissionCharacterUnlocked.Count(); }},
    {"MainSceneManager::OnMissionCanBeClaimed", [] { return MainSceneManager::OnMissionCanBeClaimed.Count(); }},
    {"MissionCard::onClaim", [] { return MS::MissionCard::onClaim.Count(); }},
    {"MissionCard::checkMissionsCompleteLeft", [] { return MS::MissionCard::checkMissionsCompleteLeft.Count(); }},
    {"ShopCardHC::onBuyProduct", [] { return MS::ShopCardHC::onBuyProduct.Count(); }},
    {"JackpotPopup::onMissionUpdate", [] { return MS::JackpotPopup::onMissionUpdate.Count(); }},
    {"GiftWheelPopup::onMissionUpdate", [] { return MS::GiftWheelPopup::onMissionUpdate.Count(); }},
    {"Ball::onMissionUpdate", [] { return Ball::onMissionUpdate.Count(); }},
    {"Basketer::onShoot", [] { return Basketer::onShoot.Count(); }},
    {"Basketer::onStartWoosh", [] { return Basketer::onStartWoosh.Count(); }},
    {"GameManager::onRoundReport", [] { return GameManager::onRoundReport.Count(); }},
    {"AUIPopup::onPopupOpened", [] { return Game::UI::AUIPopup::onPopupOpened.Count(); }},
    {"AUIManager::onScreenOpened", [] { return Game::UI::AUIManager::onScreenOpened.Count(); }},
    {"RewardedVideoPlaceholder::onOpened", [] { return Game::UI::RewardedVideoPlaceholder::onOpened.Count(); }},
    {"ApplicationManager::onRewardedVideoAvailabilityChange",
     [] { return Game::ApplicationManager::onRewardedVideoAvailabilityChange.Count(); }},
    {"ApplicationManager::onUTCTimeUpdated", [] { return Game::ApplicationManager::onUTCTimeUpdated.Count(); }},
    {"GameDatas::onLoadComplete", [] { return Game::GameDatas::onLoadComplete.Count(); }},
    {"App::onBack", [] { return engine::App::onBack.Count(); }},
};

class SceneReloadTest : public RoundUITest {
protected:
    // Leaves the main scene for one with nothing in it; only the shell stays.
    static void LeaveMainScene() {
        engine::SceneManager& scenes = engine::SceneManager::Instance();
        scenes.Register("Elsewhere", [](engine::Scene&) {});
        scenes.LoadScene("Elsewhere");
        Frames(1);
    }
    MS::ClubHousePanel* club() const { return Panel<MS::ClubHousePanel>(); }
};

// The club house of a scene never opened is never woken, and the main scene may go without the
// player ever opening it: its handlers must go with it all the same.
TEST_F(SceneReloadTest, TheMainSceneTakesItsClassWideHandlersWithItWhenItGoes) {
    std::vector<size_t> loaded;
    for (const ClassWideEvent& e : kEvents) loaded.push_back(e.count());
    ASSERT_FALSE(Shown(club()));

    LeaveMainScene();
    for (const ClassWideEvent& e : kEvents) EXPECT_EQ(e.count(), 0u) << e.name << " after the main scene went";

    BuildSceneWorld();
    for (size_t i = 0; i < std::size(kEvents); ++i)
        EXPECT_EQ(kEvents[i].count(), loaded[i]) << kEvents[i].name << " after the main scene came back";
}

// Loaded over itself (the planet travel's path), the scene's new club house alone takes the
// unlocks announced at the end of a round and by a mission reward.
TEST_F(SceneReloadTest, AReloadedClubHouseAloneTakesTheUnlocks) {
    BuildSceneWorld();
    ASSERT_EQ(MS::EndGamePanel::onCharacterUnlocked.Count(), 1u);
    ASSERT_EQ(MainSceneManager::OnMissionCharacterUnlocked.Count(), 1u);

    MS::AShopCard* character = club()->CharacterCard(1, Type::Normal);
    ASSERT_NE(character, nullptr);
    ASSERT_EQ(character->state(), State::Locked);
    MS::EndGamePanel::onCharacterUnlocked.Invoke(1);
    EXPECT_EQ(character->state(), State::Unlocked);

    int missionId = 0;
    while (missionId < static_cast<int>(m_app->assets().missionBasketers.size()) &&
           !club()->CharacterCard(missionId, Type::Mission))
        ++missionId;
    MS::AShopCard* mission = club()->CharacterCard(missionId, Type::Mission);
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->state(), State::Locked);
    MainSceneManager::OnMissionCharacterUnlocked.Invoke(missionId);
    EXPECT_EQ(mission->state(), State::Unlocked);
}

}  // namespace
}  // namespace roundtest
