/*
 * Gives each test a temporary folder of its own and resets the engine's global state around it.
 * The constructor resets the engine, then points the data folder and the store at the new folder;
 * the destructor resets these again and deletes the folder. In between, the step methods run
 * frames one by one.
 */
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameLoop.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {
std::string MakeTempDir() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / ("diffgame-test-" + std::to_string(rd()));
        std::error_code ec;
        // False for a name that already exists, so a taken name leads to another draw.
        if (fs::create_directory(p, ec)) return p.string();
    }
    return (fs::temp_directory_path() / "diffgame-test").string();
}
}  // namespace

TempDir::TempDir() : _Path(MakeTempDir()) {}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(_Path, ec);
}

Harness::Harness() : _DataDir(MakeTempDir()) {
    engine::GameLoop::ResetAll();
    engine::Application::Reset();
    engine::DateTime::SetSource(nullptr);
    engine::DataFolder::Set(_DataDir);
    engine::KeyValueStore::SetDefaultPath(_DataDir + "/store.db");
}

Harness::~Harness() {
    // Reset while the paths still lead to the test's folder; the folder itself goes last.
    engine::GameLoop::ResetAll();
    engine::KeyValueStore::SetDefaultPath("");
    engine::DataFolder::Set("");
    engine::DateTime::SetSource(nullptr);
    std::error_code ec;
    fs::remove_all(_DataDir, ec);
}

engine::Scene* Harness::BuildScene(const std::string& name,
                                   const std::function<void(engine::Scene&)>& builder,
                                   engine::LoadSceneMode mode) {
    return engine::SceneManager::BuildSceneImmediate(name, builder, mode);
}

void Harness::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine::GameLoop::RunFrame(dt);
}

void Harness::StepSeconds(double seconds, double dt) {
    // The slack absorbs rounding in the summed frame times, which could otherwise cost one frame
    // too many.
    const double end = engine::Time::GameTimeExact() + seconds - 1e-9;
    while (engine::Time::GameTimeExact() < end) engine::GameLoop::RunFrame(dt);
}

}  // namespace testing_support
