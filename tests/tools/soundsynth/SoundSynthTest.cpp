// The sound tool: deterministic output, parameter files checked field by field, scores read to the
// beat, and the sounds the build made looked at the way an ear cannot be asked here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/support/Harness.h"
#include "tools/soundsynth/EffectSynth.h"
#include "tools/soundsynth/JsonFields.h"
#include "tools/soundsynth/MusicRenderer.h"
#include "tools/soundsynth/MusicScore.h"
#include "tools/soundsynth/OggFile.h"
#include "tools/soundsynth/SoundStats.h"

using namespace soundsynth;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, so callers must make sure it was written first.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const json kPop = json::parse(R"({"Kind": "Effect", "Length": 0.3, "Peak": -6,
  "Echo": {"Delay": 0.05, "Feedback": 0.3, "Mix": 0.2},
  "Layers": [{"Wave": "sine", "Frequency": 900, "FrequencyEnd": 600, "Sweep": 0.02, "Decay": 0.08},
             {"Wave": "noise", "Filter": "highpass", "Cutoff": 4000, "Decay": 0.004, "Gain": 0.3}]})");

// A note is one or more pitches joined by commas, a colon, its beats and an optional @velocity; r
// is a rest and | separates bars. Bar 1 of the keys in A holds 1 + 1/2 + 0.5 = 2 beats, as
// BeatsPerBar asks. Section B leaves the bass out, which is allowed.
const json kTune = json::parse(R"({"Kind": "Music", "Tempo": 120, "BeatsPerBar": 2, "Tail": 1,
  "Instruments": {"keys": {"Program": 4}, "bass": {"Program": 32, "Velocity": 90}},
  "Sections": {"A": {"keys": "C4,E4:1 G4:1/2 r:0.5 | C5:2@100", "bass": "C2:2 | G1:2"},
               "B": {"keys": "D4:2 | r:2"}},
  "Form": ["A", "B", "A"]})");

struct FaultCase {
    const char* what;
    std::function<void(json&)> change;
    const char* message;
};

// Each change of `base` must be refused by `read` with exactly its message.
template <class Read>
void ExpectFaults(const json& base, const std::vector<FaultCase>& cases, Read read) {
    for (const FaultCase& c : cases) {
        // Each case gets its own copy, so one change cannot hide or cause the fault of the next.
        json j = base;
        c.change(j);
        try {
            read(j);
            // Reached only when nothing was thrown. An exception of an unrelated type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ParameterError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

}  // namespace

TEST(SoundSynth, SameSourceGivesTheSameBytes) {
    testing_support::TempDir dir;
    std::string error;
    for (const char* name : {"a.ogg", "b.ogg"})
        ASSERT_TRUE(WriteOgg(dir.File(name), RenderEffect(kPop, "pop.json"), 0.4f, error)) << error;
    // The effect is rendered and encoded twice, so equal bytes also need the same Ogg stream
    // serial number in both files.
    EXPECT_EQ(Bytes(dir.File("a.ogg")), Bytes(dir.File("b.ogg")));

    PcmBuffer a, b;
    const MusicScore score = ReadScore(kTune, "tune.json");
    // The score is read once and rendered twice with the same sound font, so state left over from
    // the first rendering would show as differing samples.
    ASSERT_TRUE(RenderMusic(score, kDefaultSoundFont, a, error)) << error;
    ASSERT_TRUE(RenderMusic(score, kDefaultSoundFont, b, error)) << error;
    EXPECT_EQ(a.samples, b.samples);
    // Decibels relative to full scale: -1 dB is a peak of about 0.891.
    EXPECT_NEAR(20 * std::log10(PeakOf(a)), -1.0, 1e-3);
    EXPECT_EQ(a.samples.back(), 0.f) << "the tail fades to silence";
}

TEST(SoundSynth, EffectEndsInSilenceAtItsPeak) {
    const PcmBuffer pcm = RenderEffect(kPop, "pop.json");
    EXPECT_EQ(pcm.channels, 1);
    // Length alone sets the number of frames; the echo does not make the effect longer.
    EXPECT_EQ(pcm.frames(), static_cast<std::size_t>(0.3 * kSampleRate));
    EXPECT_NEAR(20 * std::log10(PeakOf(pcm)), -6.0, 1e-3);
    EXPECT_EQ(pcm.samples.back(), 0.f);
}

TEST(SoundSynth, ScoreNotesFallOnTheirBeats) {
    const MusicScore s = ReadScore(kTune, "tune.json");
    // Each section lasts 4 beats, two bars of 2, and the form plays A, B, A.
    EXPECT_DOUBLE_EQ(s.totalBeats, 4 + 4 + 4);
    ASSERT_EQ(s.instruments.size(), 2u);
    EXPECT_EQ(s.instruments[0].name, "bass") << "instruments take channels in name order";
    EXPECT_EQ(s.instruments[1].channel, 1);
    // keys C4+E4, G4, C5; bass C2, G1; keys D4; then A again.
    ASSERT_EQ(s.notes.size(), 2 * 6u + 1u);
    std::vector<int> first;
    for (const ScoreNote& n : s.notes)
        if (n.beat == 0) first.push_back(n.key);
    // Keys are MIDI numbers with C4 at 60 and 12 to an octave: C2 is 36, E4 is 64, and G1 further
    // down is 31. The comparison also fixes the order of notes that start together.
    EXPECT_EQ(first, (std::vector<int>{36, 60, 64}));
    // Finds the first C5, the one in the first A; the repeat of A starts at beat 8 and has another
    // at beat 10.
    const auto c5 =
        std::find_if(s.notes.begin(), s.notes.end(), [](const ScoreNote& n) { return n.key == 72; });
    ASSERT_NE(c5, s.notes.end());
    // The notes and the rest of bar 1 take 1 + 1/2 + 1/2 beats, so the C5 opens bar 2.
    EXPECT_DOUBLE_EQ(c5->beat, 2.0);
    EXPECT_EQ(c5->velocity, 100);
    const auto g1 =
        std::find_if(s.notes.begin(), s.notes.end(), [](const ScoreNote& n) { return n.key == 31; });
    EXPECT_EQ(g1->velocity, 90) << "the instrument's velocity";
    const auto d4 =
        std::find_if(s.notes.begin(), s.notes.end(), [](const ScoreNote& n) { return n.key == 62; });
    EXPECT_DOUBLE_EQ(d4->beat, 4.0);
    EXPECT_DOUBLE_EQ(d4->length, 2.0);
    // 12 beats at 120 a minute last 6 seconds; the Tail second is not counted.
    EXPECT_DOUBLE_EQ(s.SecondsOf(s.totalBeats), 6.0);
}

TEST(SoundSynth, FaultsNameTheFileAndThePlace) {
    ExpectFaults(kPop,
                 {
                     {"misspelt", [](json& j) { j["Layers"][1]["Cuttoff"] = 3; },
                      "pop.json: Layers[1].Cuttoff: unknown field"},
                     {"range", [](json& j) { j["Layers"][0]["Frequency"] = 5; },
                      "pop.json: Layers[0].Frequency: must be between 20 and 20000"},
                     {"wave", [](json& j) { j["Layers"][0]["Wave"] = "pulse"; },
                      "pop.json: Layers[0].Wave: must be sine, triangle, square, saw or noise"},
                     {"peak", [](json& j) { j["Peak"] = 0; }, "pop.json: Peak: must be between -60 and -0.1"},
                     {"length", [](json& j) { j.erase("Length"); }, "pop.json: Length: missing"},
                 },
                 [](const json& j) { RenderEffect(j, "pop.json"); });
    // Bars are counted from 1 but array places from 0, so the name pushed behind A, B, A is
    // Form[3]. In the first case both bars are wrong, with 1 beat and 3, and the earlier one is
    // reported.
    ExpectFaults(
        kTune,
        {
            {"bar", [](json& j) { j["Sections"]["A"]["keys"] = "C4:1 | D4:3"; },
             "tune.json: Sections.A.keys, bar 1: holds 1 beats, not 2"},
            {"over", [](json& j) { j["Sections"]["A"]["bass"] = "C2:3"; },
             "tune.json: Sections.A.bass, bar 1: a note runs over the bar line"},
            {"pitch", [](json& j) { j["Sections"]["B"]["keys"] = "H4:2 | r:2"; },
             "tune.json: Sections.B.keys, bar 1: note <H4:2>: <H4> is not a pitch"},
            {"length", [](json& j) { j["Sections"]["B"]["bass"] = "C2:2"; },
             "tune.json: Sections.B.bass: lasts 2 beats, the section 4"},
            {"form", [](json& j) { j["Form"].push_back("C"); }, "tune.json: Form[3]: no section <C>"},
            {"instrument", [](json& j) { j["Sections"]["B"]["flute"] = "C5:4"; },
             "tune.json: Sections.B.flute: not an instrument"},
        },
        [](const json& j) { ReadScore(j, "tune.json"); });
}

#ifdef DIFFGAME_BUILT_AUDIO_DIR
// What the build rendered for the game: every file decodes, stays below full scale, starts and ends
// quietly; the music tracks last a minute to two.
TEST(SoundSynth, BuiltSoundsAreCleanAndTheMusicIsLongEnough) {
    const std::string root = DIFFGAME_BUILT_AUDIO_DIR;
    int effects = 0, tracks = 0;
    // Iterating over a folder that does not exist throws, so a missing sounds or music folder
    // fails the test.
    for (const char* kind : {"sounds", "music"})
        for (const auto& entry : std::filesystem::directory_iterator(root + "/" + kind)) {
            if (entry.path().extension() != ".ogg") continue;
            SCOPED_TRACE(entry.path().string());
            PcmBuffer pcm;
            std::string error;
            ASSERT_TRUE(ReadOgg(entry.path().string(), pcm, error)) << error;
            const SoundStats s = Analyse(pcm, false);
            EXPECT_LT(s.peakDb, -0.5);
            EXPECT_EQ(s.clipped, 0);
            EXPECT_LT(s.endPeakDb, -30.0) << "ends without a click";
            if (std::string(kind) == "music") {
                ++tracks;
                EXPECT_GE(s.seconds, 60.0);
                EXPECT_LE(s.seconds, 120.0);
                EXPECT_LT(s.startPeakDb, -12.0) << "starts softly";
                // 6 dB is a factor of about two in amplitude, so the loudest second has to stay
                // below roughly twice the level of the whole track.
                EXPECT_LT(s.loudestSecondDb - s.rmsDb, 6.0) << "no sudden loud passage";
            } else {
                ++effects;
                EXPECT_LT(s.seconds, 2.5);
            }
        }
    // The counts keep empty folders from passing. Effects must match exactly, so adding or
    // removing one means changing this number, while music tracks may be added freely.
    EXPECT_EQ(effects, 9);
    EXPECT_GE(tracks, 3);
}
#endif
