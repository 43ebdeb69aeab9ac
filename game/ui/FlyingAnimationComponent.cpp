/*
 * Runs timed flights of copied UI objects. Play fixes the schedule of launches and arrivals,
 * builds one clip that all copies share and launches the first copy at once. Update then advances
 * a single timer against that schedule, and End cleans up and reports. The object's active flag
 * doubles as the running flag, so switching it on or off is part of starting and ending a run.
 */
#include "game/ui/FlyingAnimationComponent.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/audio/Sound.h"
#include "game/ui/UIManager.h"

namespace game {

void FlyingAnimationComponent::Awake() {
    _Instance = this;
    _Objects.clear();
    gameObject()->SetActive(false);
}

// _Blocking records that this run called Block, so the matching Unblock is made once, here or in
// End. The instance is reset only if a newer component hasn't replaced it.
void FlyingAnimationComponent::OnDestroy() {
    if (_Blocking) UIManager::Unblock();
    _Blocking = false;
    if (_Instance.Get() == this) _Instance.Reset();
}

bool FlyingAnimationComponent::Running() const {
    return gameObject()->activeSelf();
}

bool FlyingAnimationComponent::Play(int index, engine::Vector3 from, engine::Vector3 to, int count,
                                    Callback flyOutCallback, Callback flyInCallback,
                                    std::function<void()> endedCallback) {
    if (Running()) return false;
    if (index < 0 || index >= static_cast<int>(Objects.size())) {
        engine::Log::Error("Flying object not found <" + std::to_string(index) + ">");
        return false;
    }
    // A copy, so changes to Objects during a run don't affect its timing.
    _Info = Objects[static_cast<std::size_t>(index)];

    // A count of zero or less still launches one object, but then there are no arrival times and
    // the arrival callback stays silent.
    const int launches = std::max(count, 1);
    _FlyOutTimers.clear();
    _FlyInTimers.clear();
    for (int i = 0; i < launches; ++i) _FlyOutTimers.push_back(static_cast<float>(i) * _Info.Step);
    for (int i = 0; i < count; ++i)
        _FlyInTimers.push_back(_FlyOutTimers[static_cast<std::size_t>(i)] + FlightSeconds(_Info));

    _Counter = 0;
    if (BlockInput) {
        UIManager::Block();
        _Blocking = true;
    }
    gameObject()->SetActive(true);
    _From = from;
    _To = to;
    _FlyOutCallback = std::move(flyOutCallback);
    _FlyInCallback = std::move(flyInCallback);
    _EndedCallback = std::move(endedCallback);
    _SpawnIndex = _FlyInIndex = 0;
    _Timer = 0.f;
    // With the default timing and three objects, launches fall at 0, 0.067 and 0.133 s, the last
    // arrival at 0.608 s, and the run ends after 1.008 s.
    _AnimLength = _FlyOutTimers.back() + FlightSeconds(_Info) + _Info.FadeOutTime + _Info.Delay;
    _Clip = CreateAnim(_Info, from, to);
    // The launch callback is called from inside Play for the first object, so all run state has to
    // be set before this.
    Launch();
    return true;
}

// With the default timing the keys fall at 0, 0.1, 0.225, 0.475 and 0.575 s. The arrival key t2
// has to agree with FlightSeconds, which times the arrival callback.
std::shared_ptr<engine::AnimationClip> FlyingAnimationComponent::CreateAnim(
    const FlyingAnimationComponentInfo& info, engine::Vector3 from, engine::Vector3 to) {
    const float t1 = info.FadeInTime;
    const float tm = t1 + 0.5f * info.FlyingTime;
    const float t2 = t1 + 1.5f * info.FlyingTime;
    const float t3 = t2 + info.FadeOutTime;
    const float cx = std::clamp(info.XCoef, 0.f, 1.f), cy = std::clamp(info.YCoef, 0.f, 1.f);
    // The path: wait at the start, pass the bent midpoint, land and stay at the end.
    auto path = [&](float a, float b, float bend, float weight) {
        // The bend is the share of the way still left at the midpoint: from 0 to 100 with bend 0.4
        // gives 60. Equal bends in x and y would put the midpoint on the straight line. Index 2
        // below is this midpoint key.
        engine::AnimationCurve curve({{0.f, a}, {t1, a}, {tm, b + (a - b) * bend}, {t2, b}, {t3, b}});
        curve.SmoothTangents(2, weight);
        return curve;
    };
    auto clip = std::make_shared<engine::AnimationClip>("anim");
    clip->SetCurve("", "", "localPosition.x", path(from.x, to.x, cx, 1.f));
    clip->SetCurve("", "", "localPosition.y", path(from.y, to.y, cy, -10.f));
    const engine::AnimationCurve scale({{0.f, info.EndScale},
                                        {t1, info.StartScale},
                                        {tm, info.StartScale},
                                        {t2, info.EndScale},
                                        {t3, info.EndScale}});
    clip->SetCurve("", "", "localScale.x", scale);
    clip->SetCurve("", "", "localScale.y", scale);
    clip->SetCurve("", "CanvasGroup", "m_Alpha",
                   engine::AnimationCurve({{0.f, 0.f}, {t1, 1.f}, {t2, 1.f}, {t3, 0.f}}));
    return clip;
}

// The sound, the callback and the counters go on even if the template is gone, so the schedule
// doesn't stall. Launch numbers start at 1.
void FlyingAnimationComponent::Launch() {
    if (engine::GameObject* original = _Info.FlyingTemplate.Get()) {
        engine::GameObject* flying = engine::Instantiate(original, gameObject());
        flying->transform().SetLocalPosition(_From);
        flying->SetActive(true);
        engine::Animation* player = flying->GetComponent<engine::Animation>();
        if (!player) player = flying->AddComponent<engine::Animation>();
        player->AddClip(_Clip, "anim");
        player->Play("anim");
        _Objects.emplace_back(flying);
    }
    Sound::Play(SoundName::Click);
    if (_FlyOutCallback) _FlyOutCallback(++_Counter);
    ++_SpawnIndex;
}

void FlyingAnimationComponent::End() {
    if (_Blocking) UIManager::Unblock();
    _Blocking = false;
    gameObject()->SetActive(false);
    for (auto& object : _Objects)
        if (engine::GameObject* g = object.Get()) engine::Destroy(g);
    _Objects.clear();
    // The callback is moved out and called last, when the object is already inactive, so it may
    // start another run through Play.
    std::function<void()> ended = std::move(_EndedCallback);
    _EndedCallback = nullptr;
    _FlyOutCallback = nullptr;
    if (ended) ended();
}

void FlyingAnimationComponent::Update() {
    _Timer += engine::Time::DeltaTime();
    if (_Timer > _AnimLength) {
        End();
        return;
    }
    // At most one launch and one arrival are handled per frame; after a slow frame, overdue ones
    // follow on the next frames while the run lasts.
    if (_SpawnIndex < static_cast<int>(_FlyOutTimers.size()) &&
        _Timer >= _FlyOutTimers[static_cast<std::size_t>(_SpawnIndex)])
        Launch();
    if (_FlyInIndex < static_cast<int>(_FlyInTimers.size()) &&
        _Timer >= _FlyInTimers[static_cast<std::size_t>(_FlyInIndex)]) {
        ++_FlyInIndex;
        if (_FlyInCallback) _FlyInCallback(_FlyInIndex);
    }
}

}  // namespace game
