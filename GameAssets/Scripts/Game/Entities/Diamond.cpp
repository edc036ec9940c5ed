/*
 * Launches one reward icon on a timed path: a burst outward, a wait, then a flight to a target
 * point, where it fires its callback and hides itself. Initialize must run before the object is
 * enabled, because OnEnable builds the path from the index, total, target and rotation stored
 * there.
 */
#include "Game/Entities/Diamond.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using engine::Ease;
using engine::Tween;
using engine::Vector3;

void Diamond::Initialize(int index, int totalDiamond, engine::Vector2 target, std::function<void()> callback) {
    m_index = index;
    m_diamondTotal = totalDiamond;
    m_target = target;
    if (callback) AddDiamond.Add(std::move(callback), this);
    // Spreads the icons evenly around a circle: with 4 icons, index 1 turns by 90 degrees.
    // OnEnable takes its burst direction from this rotation.
    if (totalDiamond != 0) transform()->Rotate(360.f / static_cast<float>(totalDiamond) * static_cast<float>(index));
}

void Diamond::OnEnable() {
    engine::Transform* t = transform();
    const float total = m_diamondTotal != 0 ? static_cast<float>(m_diamondTotal) : 1.f;
    // Staggers the departures within half a second: with 10 icons, index 4 waits 0.2 s.
    const float pause = 0.5f / total * static_cast<float>(m_index);
    const Vector3 burst = Vector3(t->right()) * 1.2f;
    const Vector3 target{m_target.x, m_target.y, 0.f};
    m_sequence = engine::Sequence::Create();
    m_sequence.SetTarget(t);
    m_sequence.Append(Tween::To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, burst, 0.5f)
                          .SetEase(Ease::OutCubic));
    m_sequence.AppendInterval(pause);
    m_sequence.Append(
        Tween::To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, target, 0.5f).SetEase(Ease::InCubic));
    // Starts with the burst and lasts pause + 1 s, exactly the length of burst, wait and flight
    // together.
    m_sequence.Insert(0.f, Tween::To([t] { return t->localRotation(); }, [t](float r) { t->SetLocalRotation(r); }, 700.f,
                                     pause + 1.f)
                               .SetRelative()
                               .SetEase(Ease::OutCubic));
    m_sequence.OnComplete([this] { Arrive(); });
}

void Diamond::Arrive() {
    AddDiamond.Invoke();
    // Dropping the handler after the call keeps a reused icon from reporting to an old receiver.
    AddDiamond.Clear();
    gameObject()->SetActive(false);
}

void Diamond::OnDestroy() { engine::TweenManager::Instance().KillByTarget(transform()); }
