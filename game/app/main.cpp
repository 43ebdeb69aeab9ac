// The game's entry point: reads the command line, sets up the data folder and the log, registers the
// scenes and runs the frame loop.

#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/AnalyticsReceivers.h"
#include "engine/sdk/DesktopRemoteConfig.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/BuildSettings.h"
#include "game/app/LevelStateCommand.h"
#include "game/app/ProfileCommands.h"
#include "game/scenes/DialogGallery.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PointerScript.h"
#include "game/scenes/LevelPreview.h"

namespace {

const char* kUsage =
    "Usage: diffgame [options]\n"
    "  --headless          run without a window or sound device\n"
    "  --frames N          stop after N frames\n"
    "  --fixed-dt S        every frame lasts S seconds (default in headless runs: 1/60)\n"
    "  --data-dir DIR      keep saved data in DIR instead of the user's data folder\n"
    "  --export-profile F  write the saved profile to file F and exit\n"
    "  --import-profile F  replace the saved profile with the one in file F and exit\n"
    "  --size WxH          window or drawing size in pixels (default 1280x720)\n"
    "  --screenshot FILE   write the last frame as a PNG (needs --frames)\n"
    "  --preview N         open level N of the level list for a look and a play-through\n"
    "  --input FILE        with --preview or --level: play the pointer events listed in FILE\n"
    "  --level N           start the game in level N of the level list (skipping the title)\n"
    "  --level N --dump-state  generate level N, print what was drawn as JSON and exit\n"
    "  --completed L       with --dump-state or --preview: play as a player who has completed L levels\n"
    "  --no-analytics      report nothing (no receiver gets any event; no analytics.jsonl is written)\n"
    "  --dialog NAME       show dialog NAME of the gallery, open, over the first level (--preview N: level N)\n"
    "  --list-dialogs      print the names of the gallery's dialogs and exit\n"
    "  --help              show this text\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "diffgame: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::set<std::string> valueFlags = {"frames",         "fixed-dt", "data-dir",   "export-profile",
                                              "import-profile", "size",     "screenshot", "preview",
                                              "input",          "level",    "completed",
                                              "dialog"};
    const std::set<std::string> switches = {"headless", "help", "dump-state", "list-dialogs", "no-analytics"};
    engine::CommandLine cmd(argc, argv, valueFlags);
    if (cmd.Has("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!cmd.Errors().empty()) return Fail(cmd.Errors().front());
    std::set<std::string> known = valueFlags;
    known.insert(switches.begin(), switches.end());
    if (auto unknown = cmd.Unknown(known); !unknown.empty()) return Fail(unknown.front());

    engine::RunOptions options;
    options.headless = cmd.Has("headless");
    std::string error;
    if (auto frames = cmd.GetInt("frames", &error)) {
        if (*frames < 0) return Fail("option --frames must not be negative");
        options.frames = *frames;
    } else if (!error.empty()) {
        return Fail(error);
    }
    if (auto dt = cmd.GetDouble("fixed-dt", &error)) {
        if (!(*dt > 0.0 && *dt <= 1.0)) return Fail("option --fixed-dt must be between 0 and 1 second");
        options.fixedDt = *dt;
    } else if (!error.empty()) {
        return Fail(error);
    }
    if (cmd.Has("size")) {
        const std::string size = cmd.Get("size");
        int w = 0, h = 0;
        char x = 0, extra = 0;
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
            w < 16 || h < 16 || w > 16384 || h > 16384)
            return Fail("option --size expects WIDTHxHEIGHT between 16 and 16384, not '" + size + "'");
        options.width = w;
        options.height = h;
    }
    if (cmd.Has("screenshot")) {
        if (options.frames < 1) return Fail("option --screenshot needs --frames N (N at least 1)");
        options.screenshotPath = cmd.Get("screenshot");
        if (options.screenshotPath.empty()) return Fail("option --screenshot needs a file name");
    }
    // Before any scene is made: the audio device chosen at the title depends on it.
    engine::Application::SetHeadless(options.headless);
    if (cmd.Has("data-dir")) engine::DataFolder::Set(cmd.Get("data-dir"));
    engine::Log::SetLogFile(engine::DataFolder::Path() + "/diffgame.log");
    if (game::ProfileCommands::Requested(cmd)) return game::ProfileCommands::Run(cmd);
    if (game::LevelStateCommand::Requested(cmd)) return game::LevelStateCommand::Run(cmd, std::cout, std::cerr);
    if (cmd.Has("list-dialogs")) {
        for (const std::string& name : game::DialogGallery::Names()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (cmd.Has("dialog")) {
        long long level = 0;
        if (cmd.Has("preview")) {
            auto n = cmd.GetInt("preview", &error);
            if (!n) return Fail(error.empty() ? "option --preview needs a level number" : error);
            level = *n;
        }
        return game::DialogGallery::Run(cmd.Get("dialog"), level, options);
    }
    if (cmd.Has("input") && !cmd.Has("preview") && !cmd.Has("level"))
        return Fail("option --input needs --preview N or --level N");
    if (cmd.Has("preview")) {
        auto level = cmd.GetInt("preview", &error);
        if (!level) return Fail(error.empty() ? "option --preview needs a level number" : error);
        int completed = game::LevelPreview::ShowEveryItem;
        if (auto c = cmd.GetInt("completed", &error)) {
            if (*c < 0) return Fail("option --completed must not be negative");
            completed = static_cast<int>(*c);
        } else if (!error.empty()) {
            return Fail(error);
        }
        // Both whole pictures side by side unless a size is asked for.
        if (!cmd.Has("size")) {
            options.width = 1920;
            options.height = 480;
        }
        return game::LevelPreview::Run(*level, cmd.Get("input"), options, completed);
    }

    engine::RemoteConfig::SetCurrent(
        std::make_unique<engine::DesktopRemoteConfig>(game::BuildSettings::RemoteConfigSource()));

    if (cmd.Has("level")) {
        auto level = cmd.GetInt("level", &error);
        if (!level) return Fail(error.empty() ? "option --level needs a level number" : error);
        const int count = game::GameFlow::LevelCount();
        if (*level < 0 || *level >= count) {
            std::fprintf(stderr, "diffgame: Level index %lld is outside the level list (0 to %d)\n", *level,
                         count - 1);
            return 2;
        }
        game::GameFlow::StartLevel = static_cast<int>(*level);
    }
    std::optional<game::PointerScript> script;
    if (cmd.Has("input")) {
        script = game::PointerScript::Load(cmd.Get("input"), error);
        if (!script) {
            std::fprintf(stderr, "diffgame: %s\n", error.c_str());
            return 2;
        }
    }

    // The desktop receivers send nothing anywhere: they write what they would send to analytics.jsonl.
    if (!cmd.Has("no-analytics"))
        engine::AnalyticsReceivers::InstallDesktop(engine::DataFolder::Path() + "/" +
                                                   engine::AnalyticsJournal::FileName);

    game::RegisterGameScenes();
    // The script's system goes in before any scene's event system, so each frame's events are handled
    // in that frame.
    const int scriptToken = script ? script->Install() : 0;
    engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    const int rc = engine::RunLoop(options);
    if (scriptToken) engine::GameLoop::RemoveSystem(scriptToken);
    engine::AnalyticsReceivers::Uninstall();
    engine::RemoteConfig::SetCurrent(nullptr);
    return rc;
}
