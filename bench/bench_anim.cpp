// Cost of a frame of clip animation and tweens: many looping clips and tweens running at once.
// Prints the mean time per frame for each load; nothing is asserted.

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Target of the tweens: each value handed to Move becomes the object's local position, so the load
// includes the transform change and not just the interpolation.
class Mover : public Component {
public:
    void Move(Vector3 p) { transform().SetLocalPosition(p); }
};

// One clip serves both kinds of player. The "Ring" path has to match the name of the child that
// Run creates. The scale goes from 1 to 1.3 and back to 1, so the loop restarts without a jump.
std::shared_ptr<AnimationClip> PulseClip() {
    auto clip = std::make_shared<AnimationClip>("pulse");
    AnimationCurve scale({Keyframe(0.f, 1.f), Keyframe(0.25f, 1.3f), Keyframe(0.5f, 1.f)});
    for (int i = 0; i < scale.length(); ++i) scale.SmoothTangents(i, 0.f);
    clip->SetCurve("", "", "localScale.x", scale);
    clip->SetCurve("", "", "localScale.y", scale);
    // Ends at 360 degrees, the same orientation as 0, at 0.5 s, where the pulse ends too.
    clip->SetCurve("Ring", "", "localEulerAngles.z",
                   AnimationCurve({Keyframe(0.f, 0.f), Keyframe(0.5f, 360.f)}));
    clip->SetWrapMode(WrapMode::Loop);
    return clip;
}

double Run(int objects, int frames) {
    GameLoop::ResetAll();
    auto clip = PulseClip();
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("idle", clip);
    SceneManager::BuildSceneImmediate("bench", [&](Scene&) {
        for (int i = 0; i < objects; ++i) {
            GameObject* g = GameObject::Create("Mark");
            GameObject::Create("Ring", g);
            // Even objects get Animation and odd ones SkeletonAnimation: a load of 100 is 50 of
            // each.
            if (i % 2 == 0) {
                auto* a = g->AddComponent<Animation>();
                a->AddClip(clip, "pulse");
                a->PlayAutomatically = true;
            } else {
                g->AddComponent<SkeletonAnimation>()->Data = data;
                g->GetComponent<SkeletonAnimation>()->AnimationName = "idle";
                g->GetComponent<SkeletonAnimation>()->Loop = true;
            }
            auto* m = g->AddComponent<Mover>();
            Tween::Vector(m, Vector3(), Vector3(100.f, 50.f), 1000.f, &Mover::Move);
        }
    });
    // The clock starts after the scene is built but without warm-up frames, so first-frame work
    // counts in the mean. With 300 frames of 1/60 s the run covers 5 s, ten loops of the clip.
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) GameLoop::RunFrame(1.0 / 60.0);
    const auto end = std::chrono::steady_clock::now();
    GameLoop::ResetAll();
    return std::chrono::duration<double, std::milli>(end - start).count() / frames;
}

}  // namespace

int main() {
    Log::SetConsoleEnabled(false);
    std::printf("animated objects (clip or skeleton, plus one tween each): mean ms per frame\n");
    for (int n : {100, 500, 2000}) std::printf("%6d  %8.3f\n", n, Run(n, 300));
    return 0;
}
