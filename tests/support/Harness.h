#pragma once
// Test harness: a clean engine per test, scenes built in code, frames stepped with a chosen frame time,
// the log captured, and a private data folder.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace testing_support {

class Harness {
public:
    Harness();
    ~Harness();

    /// Builds a scene from code now (objects are awoken once the builder returns).
    engine::Scene* BuildScene(const std::string& name, const std::function<void(engine::Scene&)>& builder,
                              engine::LoadSceneMode mode = engine::LoadSceneMode::Additive);
    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);

    engine::LogCapture& log() { return _Log; }
    /// A private, empty data folder for this test (removed afterwards).
    const std::string& dataDir() const { return _DataDir; }

private:
    engine::LogCapture _Log;
    std::string _DataDir;
};

/// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return _Path; }
    std::string File(const std::string& name) const { return _Path + "/" + name; }

private:
    std::string _Path;
};

}  // namespace testing_support
