/*
 * Turns a ball id into a card picture and one of three states. Configure checks the id against the
 * catalog, then lets the current selection in GameDatas win over availability, which IsAvailable
 * works out from ownership and launches left.
 */
#include "Scene/MainScene/UI/Panels/ClubHousePanel/SkinShopCardBall.h"

#include "ApplicationManager.h"
#include "engine/ui/Image.h"

namespace Game::Scene::MainScene::UI {

namespace {
constexpr int kGoldenBallId = 1;
}

// Does no range check itself; Configure calls it only for ids found in the catalog.
bool SkinShopCardBall::IsAvailable(int ballId) {
    const GameDatas& datas = ApplicationManager::datas();
    return ballId == kGoldenBallId || datas.IsBallUnlocked(ballId) || datas.GetBallCount(ballId) > 0;
}

void SkinShopCardBall::Configure(int skinId, Type /*type*/) {
    m_type = Type::Normal;
    m_id = skinId;
    const auto& balls = ApplicationManager::assets().balls;
    const bool known = skinId >= 0 && skinId < static_cast<int>(balls.size());
    SetPicture(known ? balls[static_cast<size_t>(skinId)].ballSprite : "");
    // Tested first, so a selected ball whose count has dropped to 0 still shows as Selected and
    // not Locked.
    if (ApplicationManager::datas().selectedBallId() == skinId)
        SetState(State::Selected);
    else
        SetState(known && IsAvailable(skinId) ? State::Unlocked : State::Locked);
}

SkinShopCardBall* SkinShopCardBall::Create(engine::RectTransform* parent) {
    SkinShopCardBall* card = Build<SkinShopCardBall>(parent, "BallCard");
    // Balls are small sprites: drawn smaller than a head so they keep their round edge crisp.
    if (engine::Image* skin = card->m_skinImage) skin->rectTransform()->SetSizeDelta({300.f, 300.f});
    return card;
}

}  // namespace Game::Scene::MainScene::UI
