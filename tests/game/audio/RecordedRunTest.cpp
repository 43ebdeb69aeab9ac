// The game's sound as a player hears it, recorded through SDL's disk audio driver from the real game:
// a headless run on the first level that finds a difference and then misses. The recording follows the
// frames sample for sample, so each frame's stretch of sound can be looked at on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

namespace {

constexpr int kSamplesPerFrame = 44100 / 60;  // stereo frames of sound per game frame at 60 frames/s
constexpr int kFindFrame = 120;               // the tap that finds a difference
constexpr int kMissFrame = 180;               // the tap that finds nothing
constexpr int kFrames = 240;

struct Recording {
    std::vector<std::int16_t> samples;  // interleaved stereo
    long long firstFrame = 0;           // the game frame whose sound comes first
    std::string log;

    // RMS level of one game frame's stretch of sound (0 when the recording does not reach it).
    double FrameRms(int frame) const {
        const long long at = (frame - firstFrame) * kSamplesPerFrame * 2;
        if (at < 0 || at + kSamplesPerFrame * 2 > static_cast<long long>(samples.size())) return 0.0;
        double sum = 0;
        for (long long i = at; i < at + kSamplesPerFrame * 2; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / (kSamplesPerFrame * 2));
    }
    // The loudest of the frames [from, to).
    double MaxRms(int from, int to) const {
        double m = 0;
        for (int f = from; f < to; ++f) m = std::max(m, FrameRms(f));
        return m;
    }
};

std::string Profile(bool sound, bool music) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                       "<ProfileData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                       "  <VersionInt>1</VersionInt>\n  <Level>0</Level>\n  <Sound>") +
           b(sound) + "</Sound>\n  <Music>" + b(music) + "</Music>\n  <Haptics>true</Haptics>\n</ProfileData>\n";
}

struct Point {
    int x, y;
};

class RecordedRun : public testing::Test {
protected:
    testing_support::TempDir dir;

    // Where the first difference of level 0 can be tapped in the left picture, as the preview reports it
    // for a new player at the game's window size.
    Point FirstDifference() {
        const auto out = testing_support::RunProgram(
            {DIFFGAME_GAME, "--headless", "--preview", "0", "--completed", "0", "--size", "1280x720", "--frames",
             "2", "--data-dir", dir.File("preview")},
            dir.File("preview.txt"));
        static const std::regex tap(R"(tap at \((-?\d+), (-?\d+)\) in picture 1 or)");
        for (std::sregex_iterator it(out.output.begin(), out.output.end(), tap), end; it != end; ++it) {
            const Point p{std::stoi((*it)[1]), std::stoi((*it)[2])};
            if (p.x > 0 && p.x < 640 && p.y > 0 && p.y < 720) return p;
        }
        ADD_FAILURE() << "no difference on screen in picture 1:\n" << out.output;
        return {0, 0};
    }

    Recording Play(const std::string& name, bool sound, bool music, Point find) {
        const std::string data = dir.File(name);
        std::ofstream(dir.File(name + ".xml")) << Profile(sound, music);
        const auto imported = testing_support::RunProgram(
            {DIFFGAME_GAME, "--data-dir", data, "--import-profile", dir.File(name + ".xml")},
            dir.File(name + "-import.txt"));
        EXPECT_EQ(imported.code, 0) << imported.output;
        // The miss: near the left edge of the left picture, where the first level has no difference.
        std::ofstream(dir.File(name + ".input")) << kFindFrame << " down -1 " << find.x << " " << find.y << "\n"
                                                 << kFindFrame << " up -1 " << find.x << " " << find.y << "\n"
                                                 << kMissFrame << " down -1 40 400\n"
                                                 << kMissFrame << " up -1 40 400\n";
        const std::string raw = dir.File(name + ".raw");
        const auto run = testing_support::RunProgram(
            {DIFFGAME_GAME, "--headless", "--level", "0", "--frames", std::to_string(kFrames), "--data-dir", data,
             "--input", dir.File(name + ".input")},
            dir.File(name + ".txt"),
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw, "SDL_DISKAUDIODELAY=0"});
        EXPECT_EQ(run.code, 0) << run.output;
        Recording r;
        r.log = run.output;
        std::smatch m;
        static const std::regex start(R"(records from frame (\d+))");
        EXPECT_TRUE(std::regex_search(run.output, m, start)) << run.output;
        if (!m.empty()) r.firstFrame = std::stoll(m[1]);
        std::ifstream in(raw, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        r.samples.resize(bytes.size() / 2);
        std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
        EXPECT_GE(r.samples.size(), static_cast<std::size_t>((kFrames - r.firstFrame) * kSamplesPerFrame * 2))
            << "every frame's sound reached the file";
        return r;
    }
};

}  // namespace

TEST_F(RecordedRun, FindAndMissAreHeardOnTheirFramesOverTheMusic) {
    const Point find = FirstDifference();
    const Recording r = Play("both", true, true, find);
    ASSERT_NE(r.log.find("Found <"), std::string::npos) << r.log;
    ASSERT_NE(r.log.find("Miss at"), std::string::npos) << r.log;
    // The music has begun and fades in softly; nothing else sounds before the find.
    EXPECT_GT(r.FrameRms(kFindFrame - 1), 1.0) << "the music plays";
    // The find's pop starts on the tap's frame, not a frame early.
    EXPECT_GT(r.FrameRms(kFindFrame), 4.0 * r.MaxRms(kFindFrame - 10, kFindFrame));
    // After the pop has died away, the thud starts on the miss's frame.
    EXPECT_LT(r.FrameRms(kMissFrame - 1), 2.0 * r.MaxRms(kFindFrame - 10, kFindFrame));
    EXPECT_GT(r.FrameRms(kMissFrame), 4.0 * r.FrameRms(kMissFrame - 1));
}

TEST_F(RecordedRun, SoundOffSilencesTheEffectsAndMusicOffTheMusic) {
    const Point find = FirstDifference();
    const Recording noEffects = Play("sound-off", false, true, find);
    EXPECT_NE(noEffects.log.find("Found <"), std::string::npos) << noEffects.log;
    EXPECT_GT(noEffects.FrameRms(kFindFrame - 1), 1.0) << "the music plays";
    // Only the music's slow fade-in: no jump at the find or at the miss.
    EXPECT_LT(noEffects.FrameRms(kFindFrame), 1.5 * noEffects.MaxRms(kFindFrame - 3, kFindFrame));
    EXPECT_LT(noEffects.FrameRms(kMissFrame), 1.5 * noEffects.MaxRms(kMissFrame - 3, kMissFrame));

    const Recording noMusic = Play("music-off", true, false, find);
    EXPECT_EQ(noMusic.MaxRms(static_cast<int>(noMusic.firstFrame), kFindFrame), 0.0) << "silence until the find";
    EXPECT_GT(noMusic.FrameRms(kFindFrame), 100.0);
    EXPECT_GT(noMusic.FrameRms(kMissFrame), 30.0);
    EXPECT_EQ(noMusic.MaxRms(kMissFrame + 40, kFrames), 0.0) << "and silence again once the thud is over";
}
