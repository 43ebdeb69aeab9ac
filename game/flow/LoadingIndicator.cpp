/*
 * Builds a ring of dots once and then animates nothing but their alpha. Create keeps weak
 * references to the dot images in ring order, and Paint derives each alpha from _Phase and the
 * dot's index, so that order must match the layout.
 */
#include "game/flow/LoadingIndicator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/RoundedBox.h"

namespace game {

LoadingIndicator* LoadingIndicator::Create(engine::GameObject* parent, float diameter) {
    engine::GameObject* root = engine::GameObject::Create("LoadingIndicator", parent);
    auto* rect = engine::RectTransform::GetOrAdd(root);
    rect->SetSizeDelta({diameter, diameter});
    auto* indicator = root->AddComponent<LoadingIndicator>();
    const float dot = diameter * 0.24f;
    // Leaves room for half a dot outside the ring: a diameter of 100 gives dots of 24 centred 38
    // out, and 38 + 12 is 50.
    const float ring = (diameter - dot) * 0.5f;
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < DotCount; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Dot", root);
        auto* r = engine::RectTransform::GetOrAdd(go);
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->SetSizeDelta({dot, dot});
        // Clockwise from the top.
        const float a = kPi * 0.5f - 2.f * kPi * static_cast<float>(i) / DotCount;
        r->SetAnchoredPosition({ring * std::cos(a), ring * std::sin(a)});
        auto* image = go->AddComponent<engine::Image>();
        image->raycastTarget = false;
        auto* disc = go->AddComponent<RoundedBox>();
        disc->radius = dot;  // clamped to half the side: a disc
        disc->outlineWidth = dot * 0.14f;
        disc->fill = {1.f, 0.97f, 0.88f, 1.f};
        indicator->_Dots.emplace_back(image);
    }
    indicator->Paint();
    return indicator;
}

void LoadingIndicator::Update() {
    // Keeps only the fraction of a turn: 0.98 + 0.05 becomes 0.03.
    _Phase = std::fmod(_Phase + engine::Time::UnscaledDeltaTime() / TurnSeconds, 1.f);
    Paint();
}

void LoadingIndicator::Paint() {
    const int n = static_cast<int>(_Dots.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* image = _Dots[static_cast<std::size_t>(i)].Get();
        if (!image) continue;
        // Distance behind the head, in turns: the head is bright, its tail fades.
        float behind = _Phase - static_cast<float>(i) / n;
        // Wraps round the ring: at phase 0.1, dot 9 gets -0.8, which becomes 0.2 behind and an
        // alpha of 0.3 + 0.7 * 0.64 = 0.748.
        if (behind < 0.f) behind += 1.f;
        image->color.a = 0.3f + 0.7f * std::pow(1.f - behind, 2.f);
    }
}

}  // namespace game
