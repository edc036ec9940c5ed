/*
 * Finds a character by id and type in its catalog and derives the card's picture and state from
 * it. Configure and IsAvailable both go through Entry, so a bad id gives an empty picture and a
 * card that is Locked unless it is selected.
 */
#include "Scene/MainScene/UI/Panels/ClubHousePanel/SkinShopCardCharacter.h"

#include "ApplicationManager.h"

namespace Game::Scene::MainScene::UI {

namespace {
template <class List>
const GameAssets::BasketerData* At(const List& list, int id) {
    // The pointer refers to the list's own element and stays valid only while that list is not
    // resized. With 5 entries, ids 0 to 4 resolve, while -1 and 5 give null.
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}
}  // namespace

const GameAssets::BasketerData* SkinShopCardCharacter::Entry(int id, Type type) {
    const GameAssets& assets = ApplicationManager::assets();
    switch (type) {
        case Type::Normal: return At(assets.basketers, id);
        case Type::Premium: return At(assets.premiumBasketers, id);
        case Type::Instagram: return id == 0 ? &assets.instagramBasketer : nullptr;
        case Type::Mission: return At(assets.missionBasketers, id);
    }
    return nullptr;
}

bool SkinShopCardCharacter::IsAvailable(int id, Type type) {
    const GameDatas& datas = ApplicationManager::datas();
    if (!Entry(id, type)) return false;
    switch (type) {
        case Type::Normal: return datas.IsCharacterUnlocked(id);
        // Premium characters have no unlock flag here: being in the catalog, checked above, is
        // enough.
        case Type::Premium: return true;
        case Type::Instagram: return datas.isInstagramCharacterUnlocked();
        case Type::Mission: return datas.IsMissionCharacterUnlocked(id);
    }
    return false;
}

void SkinShopCardCharacter::Configure(int skinId, Type type) {
    m_type = type;
    m_id = skinId;
    const GameAssets::BasketerData* entry = Entry(skinId, type);
    SetPicture(entry ? entry->shopHead : "");
    const GameDatas& datas = ApplicationManager::datas();
    // Both parts must match, otherwise selecting normal character 2 would also mark premium
    // character 2 as Selected.
    if (datas.selectedCharacterId() == skinId && datas.selectedCharacterType() == static_cast<int>(type))
        SetState(State::Selected);
    else
        SetState(IsAvailable(skinId, type) ? State::Unlocked : State::Locked);
}

SkinShopCardCharacter* SkinShopCardCharacter::Create(engine::RectTransform* parent) {
    return Build<SkinShopCardCharacter>(parent, "CharacterCard");
}

}  // namespace Game::Scene::MainScene::UI
