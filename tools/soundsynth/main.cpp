// soundsynth: makes the game's sound effects and music from the parameter files and scores under
// content/, and looks at what came out.
//
//   soundsynth render <effect-or-score.json> <out.ogg> [--wav out.wav] [--soundfont file.sf2]
//   soundsynth analyse <file.ogg>...

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundsynth/EffectSynth.h"
#include "tools/soundsynth/JsonFields.h"
#include "tools/soundsynth/MusicRenderer.h"
#include "tools/soundsynth/OggFile.h"
#include "tools/soundsynth/SoundStats.h"

namespace {

constexpr float kQuality = 0.4f;  // Vorbis quality: about 128 kbit/s for stereo music

// Prints to stderr, so stdout carries only analysis reports. The returned 2 becomes the exit code
// and tells a bad command line from a failed job, which gives 1.
int Usage() {
    std::fputs(
        "Usage: soundsynth render <in.json> <out.ogg> [--wav out.wav] [--soundfont file.sf2]\n"
        "       soundsynth analyse <file.ogg>...\n",
        stderr);
    return 2;
}

// Takes the input as args[0], the Ogg output as args[1] and options from index 2. The whole sound
// is rendered into pcm before an output is opened, so a bad parameter file or score leaves
// existing outputs untouched.
int Render(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage();
    std::string wav, soundFont = soundsynth::kDefaultSoundFont;
    // The bounds check makes an option without its value, such as a trailing --wav, fall through
    // to Usage. When an option is repeated, the last value wins.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--wav" && i + 1 < args.size())
            wav = args[++i];
        else if (args[i] == "--soundfont" && i + 1 < args.size())
            soundFont = args[++i];
        else
            return Usage();
    }
    const std::string file = std::filesystem::path(args[0]).filename().string();
    soundsynth::PcmBuffer pcm;
    try {
        const nlohmann::json doc = soundsynth::ReadJsonFile(args[0]);
        // The type checks come before the read, so a document that is no object, or whose Kind is
        // missing or not a string, yields an empty kind and ends in the message below instead of a
        // JSON exception.
        const std::string kind = doc.is_object() && doc.contains("Kind") && doc["Kind"].is_string()
                                     ? doc["Kind"].get<std::string>()
                                     : "";
        if (kind == "Effect") {
            pcm = soundsynth::RenderEffect(doc, file);
        } else if (kind == "Music") {
            const soundsynth::MusicScore score = soundsynth::ReadScore(doc, file);
            std::string error;
            if (!soundsynth::RenderMusic(score, soundFont, pcm, error)) {
                std::fprintf(stderr, "soundsynth: %s: %s\n", file.c_str(), error.c_str());
                return 1;
            }
        } else {
            std::fprintf(stderr, "soundsynth: %s: Kind: must be \"Effect\" or \"Music\"\n", file.c_str());
            return 1;
        }
    } catch (const soundsynth::ParameterError& e) {
        std::fprintf(stderr, "soundsynth: %s\n", e.what());
        return 1;
    }
    std::string error;
    // Short-circuiting sets the order: the Ogg comes first, and the WAV is tried only if it was
    // asked for and the Ogg succeeded. Both are written from the same samples.
    if (!soundsynth::WriteOgg(args[1], pcm, kQuality, error) ||
        (!wav.empty() && !soundsynth::WriteWav(wav, pcm, error))) {
        std::fprintf(stderr, "soundsynth: %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

// A file that cannot be read is reported and skipped, and the rest are still analysed; rc then
// stays 1 even if later files succeed.
int AnalyseFiles(const std::vector<std::string>& files) {
    if (files.empty()) return Usage();
    int rc = 0;
    for (const std::string& f : files) {
        soundsynth::PcmBuffer pcm;
        std::string error;
        if (!soundsynth::ReadOgg(f, pcm, error)) {
            std::fprintf(stderr, "soundsynth: %s: %s\n", f.c_str(), error.c_str());
            rc = 1;
            continue;
        }
        std::printf("%s\n",
                    soundsynth::Analyse(pcm).Report(std::filesystem::path(f).filename().string()).c_str());
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // The argc check above keeps argv + 2 within range: with only a command given, both ends are
    // equal and args is empty.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "render") return Render(args);
    if (command == "analyse") return AnalyseFiles(args);
    return Usage();
}
