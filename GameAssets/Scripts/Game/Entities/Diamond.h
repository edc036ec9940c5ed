#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

// A diamond icon that bursts out, then flies to the currency counter and reports its arrival.
class Diamond : public engine::Component {
public:
    engine::Event<> AddDiamond;

    void Initialize(int index, int totalDiamond, engine::Vector2 target, std::function<void()> callback);
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Arrive();

    int m_index = 0;
    int m_diamondTotal = 1;
    engine::Vector2 m_target;
    engine::Sequence m_sequence;
};
