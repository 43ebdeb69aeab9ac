/*
 * Turns each callback it overrides into one string of the form "tag.Callback", appended in call
 * order, so a test can compare a whole sequence at once. Pause and focus changes get a different
 * word for each direction.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace testing_support {

struct Recorder : engine::Component {
    // Not owned: it must outlive the component, whose teardown calls are written too. With null,
    // Note does nothing.
    std::vector<std::string>* journal = nullptr;
    std::string tag;

    Recorder(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void Note(const char* what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

}  // namespace testing_support
