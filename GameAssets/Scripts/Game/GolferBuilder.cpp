/*
 * Assembles a golfer as a tree of sprite parts under a root at the feet, then attaches the
 * components that drive it. The template name selects the body, head and arms art, and a name of
 * the wrong form yields no golfer. Part names double as animation paths, so the tree must keep the
 * shape GolferAnimations expects.
 */
#include "Game/GolferBuilder.h"

#include <cctype>

#include "Game/Basketer.h"
#include "Game/GolferAnimations.h"
#include "Game/GolferTeeBall.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// The position is relative to the parent, so a part follows whatever its parent does. The orders
// used below place the club (11) between body (10) and head (12), with the arms at 13 and the ball
// at 20.
engine::GameObject* Part(const std::string& name, engine::Transform* parent, const std::string& sprite,
                         engine::Vector3 position, int order) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Assets::GetSprite(sprite);
    renderer->SetSortingLayerName("World");
    renderer->sortingOrder = order;
    return object;
}

}  // namespace

// The length test comes first, so indexes 7 and 8 exist when read. "golfer_07" passes; "golfer_7"
// and "golfer_123" fail on length.
bool GolferBuilder::IsGolferTemplate(const std::string& templateName) {
    return templateName.size() == 9 && templateName.rfind("golfer_", 0) == 0 && std::isdigit(templateName[7]) &&
           std::isdigit(templateName[8]);
}

engine::GameObject* GolferBuilder::Build(const std::string& templateName, engine::Transform* parent) {
    if (!IsGolferTemplate(templateName)) return nullptr;
    engine::GameObject* root = engine::GameObject::Create(templateName, parent);
    engine::GameObject* body = Part("Body", root->transform(), templateName + "_body", {}, 10);
    Part("Head", body->transform(), templateName + "_head", {0.f, neckHeight, 0.f}, 12);
    engine::GameObject* arms = Part("Arms", body->transform(), templateName + "_arms", {0.f, shoulderHeight, 0.f}, 13);
    engine::GameObject* club = Part("Club", arms->transform(), "club", {0.f, handsOffset, 0.f}, 11);
    // An empty object with no sprite: it marks the club head's place and turns with the club.
    engine::GameObject::Create("ClubHead", club->transform())->transform()->SetLocalPosition({clubHeadX, clubHeadY, 0.f});
    engine::GameObject* teeBall = Part("TeeBall", root->transform(), "ball_0", {teeBallX, teeBallY, 0.f}, 20);
    // GolferTeeBall does nothing while its sprite is null, so the renderer is handed over here.
    teeBall->AddComponent<GolferTeeBall>()->sprite = teeBall->GetComponent<engine::SpriteRenderer>();

    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(GolferAnimations::Controller());
    auto* basketer = root->AddComponent<Basketer>();
    basketer->m_animator = animator;
    basketer->club = club;
    return root;
}

Game::Helpers::ObjectTemplate GolferBuilder::Template(const std::string& templateName) {
    if (!IsGolferTemplate(templateName)) return {};
    // The name is captured by value because the template may be used after this call has returned.
    return Game::Helpers::ObjectTemplate(templateName,
                                         [templateName](engine::Transform* parent) { return Build(templateName, parent); });
}
