// The game's entry point: reads the command line, sets up the data folder and the log, registers the
// scenes and runs the frame loop.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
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
#include "engine/sdk/DesktopAdMediation.h"
#include "engine/sdk/DesktopLocalNotifications.h"
#include "engine/sdk/DesktopRemoteConfig.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/LevelStateCommand.h"
#include "game/app/ProfileCommands.h"
#include "game/common/BuildSettings.h"
#include "game/flow/ConsentManager.h"
#include "game/flow/GameAPI.h"
#include "game/flow/Loader.h"
#include "game/localization/Localization.h"
#include "game/monetisation/SponsorBreak.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/scenes/AutoPlayer.h"
#include "game/scenes/DialogGallery.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelPreview.h"
#include "game/scenes/PointerScript.h"
#include "game/services/SharePanelSheet.h"

namespace {

// Printed as it stands by --help. A new option needs a line here and an entry in valueFlags or
// switches in main, or the unknown-option check refuses it.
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
    "  --level N           start the game in level N of the level list (no title, no consent question)\n"
    "  --level N --dump-state  generate level N, print what was drawn as JSON and exit\n"
    "  --completed L       with --dump-state or --preview: play as a player who has completed L levels\n"
    "  --language CODE     show the game in this language for this run (En, Ru, Fr, Jp, PtBr, Ko, EsEu,\n"
    "                      De, It, Tr, ZhHans, ZhHant); the saved choice is left as it is\n"
    "  --seed N            seed the shared random source with N (default: a fresh seed every run)\n"
    "  --consent ANSWER    answer the first start's consent question: given or declined\n"
    "  --windowed          stay in a window (default: full screen)\n"
    "  --no-analytics      report nothing (no receiver gets any event; no analytics.jsonl is written)\n"
    "  --video-load S      a rewarded video takes S seconds to load (default: the build's setting)\n"
    "  --video-failure R   share R (0 to 1) of video loads fail (default: the build's setting)\n"
    "  --video-seconds S   a rewarded video lasts S seconds (default: the build's setting)\n"
    "  --dialog NAME       show dialog NAME of the gallery, open, over the first level (--preview N: level "
    "N)\n"
    "  --list-dialogs      print the names of the gallery's dialogs and exit\n"
    "  --autoplay          let the bot play: every level in order, then 20 random replays; prints a\n"
    "                      summary line, exit code 1 when anything went wrong (a fresh data folder\n"
    "                      unless --data-dir is given)\n"
    "  --levels N          with --autoplay: stop after N levels won\n"
    "  --help              show this text\n";

// Every refused command line is one line on the console and exit code 2; nothing has been started yet.
int Fail(const std::string& message) {
    std::fprintf(stderr, "diffgame: %s (diffgame --help lists the options)\n", message.c_str());
    return 2;
}

// The largest 32-bit signed int: values are read as long long and held to this bound, so the later
// casts to int lose nothing.
constexpr long long kMaxInt = 2147483647;
constexpr long long kMaxFrames = 1000000000;  // more than six months at 60 frames a second

// WIDTHxHEIGHT with both from 16 to 16384.
bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: 1280x720 gives 1280 and 720. With 20x34x56 the second part is 34x56,
    // which number refuses. w may already be written when h fails, so the caller must not use the
    // pair after a false.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto number = [](const std::string& s, int& out) {
        // from_chars stops at the first character that does not fit, so the end pointer is
        // compared too: 720p parses as 720 but is refused. An empty part fails with an error code.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && out >= 16 && out <= 16384;
    };
    return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

}  // namespace

// Works in a fixed order: read and check the options, choose the data folder, open the log, run a
// one-off command if one was asked for, and otherwise install the services, run the frame loop and
// take the services down again. The exit code is 2 for a refused command line, else that of the
// chosen command or run.
int main(int argc, char** argv) {
    // The parser gets only this set, the options that take a value; switches joins it further down
    // for the unknown-option check.
    const std::set<std::string> valueFlags = {
        "frames",  "fixed-dt",   "data-dir",      "export-profile", "import-profile", "size",    "screenshot",
        "preview", "input",      "level",         "completed",      "seed",           "consent", "language",
        "dialog",  "video-load", "video-failure", "video-seconds",  "levels"};
    const std::set<std::string> switches = {"headless",     "help",         "dump-state", "windowed",
                                            "list-dialogs", "no-analytics", "autoplay"};
    engine::CommandLine cmd(argc, argv, valueFlags);
    // Before the error checks, so help is shown even beside a mistyped option.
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
    const auto fail = [&] { return Fail(error); };
    // The pattern for the options below: a result means given and valid, no result with an empty
    // error means absent, and a filled error means malformed. error is shared, and a check that
    // finds it filled returns, so it is still empty at the next one.
    if (auto frames = cmd.GetInt("frames", 0, kMaxFrames, &error))
        options.frames = *frames;
    else if (!error.empty())
        return fail();
    if (auto dt = cmd.GetDouble("fixed-dt", &error)) {
        // Zero is refused and one second allowed; written as a negated range so that NaN, which
        // fails these comparisons, is refused too.
        if (!(*dt > 0.0 && *dt <= 1.0)) return Fail("option --fixed-dt must be between 0 and 1 second");
        options.fixedDt = *dt;
    } else if (!error.empty()) {
        return fail();
    }
    if (cmd.Has("size") && !ParseSize(cmd.Get("size"), options.width, options.height))
        return Fail("option --size expects WIDTHxHEIGHT between 16 and 16384, not '" + cmd.Get("size") + "'");
    if (cmd.Has("screenshot")) {
        // Needs the frame count read above; --frames 0 gets past that check and is stopped here.
        if (options.frames < 1) return Fail("option --screenshot needs --frames N (N at least 1)");
        auto path = cmd.GetOutputFile("screenshot", &error);
        if (!path) return fail();
        options.screenshotPath = *path;
    }
    if (cmd.Has("language")) {
        const std::string code = cmd.Get("language");
        const auto language = game::ParseLanguageType(code);
        if (!language || *language == game::LanguageType::Count)
            return Fail("unknown language '" + code + "'; use one of " + game::Localization::LanguageList());
        game::Localization::SetRunLanguage(*language);
    }
    if (cmd.Has("data-dir")) {
        const std::string dir = cmd.Get("data-dir");
        std::error_code ec;
        if (dir.empty()) return Fail("option --data-dir needs a folder name");
        // A folder that does not exist yet is accepted; only an existing non-folder is refused.
        // The error_code overloads keep a file system error from throwing.
        if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
            return Fail("option --data-dir '" + dir + "' is a file, not a folder");
        engine::DataFolder::Set(dir);
    }
    // The lower bound is -2147483648, built as -kMaxInt - 1, so the whole int range can be a seed.
    if (auto seed = cmd.GetInt("seed", -kMaxInt - 1, kMaxInt, &error))
        game::Loader::SeedOverride = static_cast<int>(*seed);
    else if (!error.empty())
        return fail();
    if (cmd.Has("consent")) {
        const std::string answer = cmd.Get("consent");
        if (answer != "given" && answer != "declined")
            return Fail("option --consent expects given or declined");
        game::ConsentManager::PresetAnswer = answer == "given";
    }
    if (cmd.Has("windowed")) game::Loader::StartFullScreen = false;
    // The desktop's rewarded videos: the build's settings, which the command line may override.
    engine::DesktopAdMediation::Settings videos;
    // The struct's own default goes in as the second argument here, and the table below then
    // overwrites only the settings named on the command line.
    videos.LoadSeconds =
        static_cast<float>(game::BuildSettings::GetNumber("VideoLoadSeconds", videos.LoadSeconds));
    videos.FailureRate =
        static_cast<float>(game::BuildSettings::GetNumber("VideoFailureRate", videos.FailureRate));
    videos.VideoSeconds =
        static_cast<float>(game::BuildSettings::GetNumber("VideoSeconds", videos.VideoSeconds));
    // Pointers into videos, so the loop writes straight into the settings handed to the ad
    // mediation later. Limits must stay whole numbers, because the message prints them cut to int.
    const struct {
        const char* flag;
        float* value;
        double low, high;
    } videoFlags[] = {{"video-load", &videos.LoadSeconds, 0.0, 600.0},
                      {"video-failure", &videos.FailureRate, 0.0, 1.0},
                      {"video-seconds", &videos.VideoSeconds, 1.0, 60.0}};
    for (const auto& f : videoFlags) {
        auto v = cmd.GetDouble(f.flag, &error);
        if (!error.empty()) return fail();
        if (!v) continue;
        if (!(*v >= f.low && *v <= f.high))
            return Fail("option --" + std::string(f.flag) + " must be between " +
                        std::to_string(static_cast<int>(f.low)) + " and " +
                        std::to_string(static_cast<int>(f.high)));
        *f.value = static_cast<float>(*v);
    }
    // preview, level and completed stay optionals: 0 is a valid value, so the tests below ask
    // whether the option was given, not what it holds.
    const auto preview = cmd.GetInt("preview", 0, kMaxInt, &error);
    if (!error.empty()) return fail();
    const auto level = cmd.GetInt("level", 0, kMaxInt, &error);
    if (!error.empty()) return fail();
    const auto completed = cmd.GetInt("completed", 0, kMaxInt, &error);
    if (!error.empty()) return fail();
    const auto input = cmd.GetInputFile("input", &error);
    if (!error.empty()) return fail();
    const bool dumpState = game::LevelStateCommand::Requested(cmd);
    // An option that would have no effect alone is refused instead of being ignored.
    if (input && !preview && !level) return Fail("option --input needs --preview N or --level N");
    if (dumpState && !level) return Fail("--dump-state needs --level N");
    if (completed && !dumpState && !preview)
        return Fail("option --completed needs --dump-state or --preview N");
    const bool autoplay = cmd.Has("autoplay");
    const auto levelsToWin = cmd.GetInt("levels", 1, kMaxInt, &error);
    if (!error.empty()) return fail();
    if (levelsToWin && !autoplay) return Fail("option --levels needs --autoplay");
    // Barring these also means that an autoplay run takes none of the early returns further down,
    // and so reaches the removal of its temporary folder at the end.
    if (autoplay)
        for (const char* other : {"preview", "level", "input", "dialog", "dump-state", "completed",
                                  "export-profile", "import-profile", "list-dialogs"})
            if (cmd.Has(other)) return Fail(std::string("option --autoplay cannot be used with --") + other);
    // Tested here so that a bad path ends with code 2 before the log is opened; the command looks
    // at the path again when it uses it.
    if (cmd.Has("export-profile") && !cmd.GetOutputFile("export-profile", &error)) return fail();
    if (cmd.Has("import-profile") && !cmd.GetInputFile("import-profile", &error)) return fail();

    // The bot never plays on the player's own save unless told to.
    std::string autoplayFolder;
    if (autoplay && !cmd.Has("data-dir")) {
        // mkdtemp replaces the six X characters in the string itself and creates the folder, hence
        // the writable data() and the copy taken afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "diffgame-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return Fail("no temporary folder can be made for the autoplay run");
        autoplayFolder = pattern;
        engine::DataFolder::Set(autoplayFolder);
    }

    // Before any scene is made: the audio device chosen at the title depends on it.
    engine::Application::SetHeadless(options.headless);
    // The path is asked for only now, after --data-dir or the temporary folder has set it.
    const std::string logFile = engine::DataFolder::Path() + "/diffgame.log";
    if (!engine::Log::SetLogFile(logFile))
        engine::Log::Warning("The log file <" + logFile +
                             "> cannot be written; messages go to the console only");
    // This command and the two after it return before the services and the frame loop below are
    // set up.
    if (game::ProfileCommands::Requested(cmd)) return game::ProfileCommands::Run(cmd);
    if (dumpState) return game::LevelStateCommand::Run(cmd, std::cout, std::cerr);
    if (cmd.Has("list-dialogs")) {
        for (const std::string& name : game::DialogGallery::Names()) std::printf("%s\n", name.c_str());
        return 0;
    }
    // The desktop's share sheet is the game's own panel.
    engine::ShareSheet::SetCurrent(std::make_unique<game::SharePanelSheet>());
    // Tested before preview, because --preview beside --dialog only names the level behind the
    // dialog; without it level 0 is used.
    if (cmd.Has("dialog")) return game::DialogGallery::Run(cmd.Get("dialog"), preview.value_or(0), options);
    if (preview) {
        // Both whole pictures side by side unless a size is asked for.
        if (!cmd.Has("size")) {
            options.width = 1920;
            options.height = 480;
        }
        return game::LevelPreview::Run(
            *preview, input.value_or(""), options,
            completed ? static_cast<int>(*completed) : game::LevelPreview::ShowEveryItem);
    }

    engine::RemoteConfig::SetCurrent(
        std::make_unique<engine::DesktopRemoteConfig>(game::BuildSettings::RemoteConfigSource()));

    if (level) {
        const game::MetagameConfig& levels = game::DataBase::SceneData();
        // The upper limit is known only once the level list is read: with 30 levels, 0 to 29 pass.
        const int count = static_cast<int>(levels.Levels.size());
        if (*level >= count)
            return Fail("level " + std::to_string(*level) + " is outside the level list (0 to " +
                        std::to_string(count - 1) + ")");
        game::GameAPI::StartLevel = static_cast<int>(*level);
        // Straight into a level: no title and no consent question (this run goes on without consent,
        // and the next ordinary start asks).
        if (!game::ConsentManager::PresetAnswer) game::ConsentManager::PresetAnswer = false;
    }
    std::optional<game::PointerScript> script;
    // Only --level can bring a script here, since a preview has already returned with its input. A
    // script that does not load ends the run before the loop starts.
    if (input) {
        script = game::PointerScript::Load(*input, error);
        if (!script) return fail();
    }

    // The desktop receivers send nothing anywhere: they write what they would send to analytics.jsonl.
    if (!cmd.Has("no-analytics"))
        engine::AnalyticsReceivers::InstallDesktop(engine::DataFolder::Path() + "/" +
                                                   engine::AnalyticsJournal::FileName);

    engine::AdMediation::SetCurrent(std::make_unique<engine::DesktopAdMediation>(1, videos));
    game::SponsorBreak::Install();
    // Reminders: shown through the desktop's notification service while the game runs, kept in the
    // store while it does not.
    engine::LocalNotifications::SetCurrent(
        std::make_unique<engine::DesktopLocalNotifications>(engine::KeyValueStore::Default()));

    // The scenes have to be registered before the loop starts, because onStart loads the first of
    // them.
    game::RegisterGameScenes();
    if (autoplay) {
        game::AutoPlayer::Options bot;
        if (levelsToWin) bot.Levels = static_cast<int>(*levelsToWin);
        // One seed for the game's random source and the bot's choices, so a run can be repeated.
        if (!game::Loader::SeedOverride)
            game::Loader::SeedOverride = static_cast<int>(std::random_device{}() >> 1);
        // The seed is set by now. The shift above halves a 32-bit random value, at most
        // 4294967295, to at most 2147483647, so it fits an int; a negative --seed wraps here, -1
        // becoming 4294967295.
        bot.Seed = static_cast<std::uint32_t>(*game::Loader::SeedOverride);
        // The title's minimum showing time is for a person's eyes; the bot goes on as soon as it may.
        game::Loader::TitleSeconds = 0.f;
        game::AutoPlayer::Install(bot);
    }
    // The script's system goes in before any scene's event system, so each frame's events are handled
    // in that frame.
    const int scriptToken = script ? script->Install() : 0;
    // Start-up reads the screen, so the first scene is made once the window (or surface) exists.
    options.onStart = [] { engine::SceneManager::LoadSceneImmediate(game::kFirstScene); };
    int rc = engine::RunLoop(options);
    // 0 stands for no script, so nothing is removed then; script itself still exists at this
    // point.
    if (scriptToken) engine::GameLoop::RemoveSystem(scriptToken);
    // The bot's verdict replaces the loop's exit code, which Finish receives.
    if (autoplay) rc = game::AutoPlayer::Finish(rc);
    // These services are taken down while main still runs, and only after the loop has ended, so
    // no frame meets a missing one.
    engine::AnalyticsReceivers::Uninstall();
    engine::DesktopAdMediation::SetPlayer({});
    engine::AdMediation::SetCurrent(nullptr);
    engine::LocalNotifications::SetCurrent(nullptr);
    engine::ShareSheet::SetCurrent(nullptr);
    engine::RemoteConfig::SetCurrent(nullptr);
    // Filled only for the folder made above, so a folder named with --data-dir is never deleted.
    // The log file lies inside it, so the log is switched first; a failed removal is ignored and
    // leaves rc as it is.
    if (!autoplayFolder.empty()) {
        engine::Log::SetLogFile("");
        std::error_code ec;
        std::filesystem::remove_all(autoplayFolder, ec);
    }
    return rc;
}
