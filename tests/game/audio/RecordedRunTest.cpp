// The game's sound as a player hears it, recorded through SDL's disk audio driver from the real game:
// a headless run on the first level that finds a difference and then misses. The recording follows the
// frames sample for sample, so each frame's stretch of sound can be looked at on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

namespace {

constexpr int kSamplesPerFrame = 44100 / 60;  // stereo frames of sound per game frame at 60 frames/s
constexpr int kFindFrame = 120;               // the tap that finds a difference
constexpr int kMissFrame = 180;               // the tap that finds nothing
constexpr int kFrames = 230;
constexpr int kWidth = 640, kHeight = 360;
constexpr const char* kSize = "640x360";

struct Recording {
    std::vector<std::int16_t> samples;  // interleaved stereo
    long long firstFrame = 0;           // the game frame whose sound comes first
    long long leadIn = 0;               // stereo frames of silence the driver wrote before the device started
    std::string log;

    // RMS level of one game frame's stretch of sound (0 when the recording does not reach it).
    double FrameRms(int frame) const {
        const long long at = (leadIn + (frame - firstFrame) * kSamplesPerFrame) * 2;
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
    return std::string(
               "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
               "<ProfileData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
               "  <VersionInt>1</VersionInt>\n  <Level>1</Level>\n  <Sound>") +
           b(sound) + "</Sound>\n  <Music>" + b(music) +
           "</Music>\n  <Haptics>true</Haptics>\n</ProfileData>\n";
}

struct Point {
    int x, y;
};

// The numbers after each occurrence of `text` in `log`, read with the scanf pattern `numbers`.
std::vector<std::vector<long long>> Find(const std::string& log, const std::string& text, const char* numbers,
                                         int count) {
    std::vector<std::vector<long long>> found;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        long long v[2] = {0, 0};
        if (std::sscanf(log.c_str() + at + text.size(), numbers, &v[0], &v[1]) == count)
            found.push_back({v, v + count});
    }
    return found;
}

class RecordedRun : public testing::Test {
protected:
    testing_support::TempDir dir;

    // Where the first difference of level 0 can be tapped in the left picture, as the preview reports it
    // for a player with one level done (past the first level's tutorial cover, which would take the
    // tap) at the size the game runs at (small, to keep the runs quick).
    Point FirstDifference() {
        const auto out =
            testing_support::RunProgram({DIFFGAME_GAME, "--headless", "--preview", "0", "--completed", "1",
                                         "--size", kSize, "--frames", "2", "--data-dir", dir.File("preview")},
                                        dir.File("preview.txt"));
        for (const auto& xy : Find(out.output, "tap at (", "%lld, %lld) in picture 1 or", 2)) {
            const Point p{static_cast<int>(xy[0]), static_cast<int>(xy[1])};
            if (p.x > 0 && p.x < kWidth / 2 && p.y > 0 && p.y < kHeight) return p;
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
        std::ofstream(dir.File(name + ".input"))
            << kFindFrame << " down -1 " << find.x << " " << find.y << "\n"
            << kFindFrame << " up -1 " << find.x << " " << find.y << "\n"
            << kMissFrame << " down -1 20 200\n"
            << kMissFrame << " up -1 20 200\n";
        const std::string raw = dir.File(name + ".raw");
        const auto run = testing_support::RunProgram(
            {DIFFGAME_GAME, "--headless", "--level", "0", "--size", kSize, "--frames",
             std::to_string(kFrames), "--data-dir", data, "--input", dir.File(name + ".input")},
            dir.File(name + ".txt"),
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw, "SDL_DISKAUDIODELAY=0"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("Found <"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Miss at"), std::string::npos) << run.output;
        Recording r;
        r.log = run.output;
        const auto start = Find(run.output, "records from frame ", "%lld", 1);
        EXPECT_EQ(start.size(), 1u) << run.output;
        if (!start.empty()) r.firstFrame = start[0][0];
        std::ifstream in(raw, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        r.samples.resize(bytes.size() / 2);
        std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
        // The buffers the game served end the file; any before them are the driver's own silence from
        // before the device started.
        const auto recorded = Find(run.output, "recorded ", "%lld frames of sound in %lld buffers", 2);
        const auto buffer = Find(run.output, " buffers of ", "%lld", 1);
        EXPECT_EQ(recorded.size(), 1u) << run.output;
        if (!recorded.empty() && !buffer.empty()) {
            const long long mixed = recorded[0][0], served = recorded[0][1], frames = buffer[0][0];
            EXPECT_GE(mixed, (kFrames - r.firstFrame) * kSamplesPerFrame - 1)
                << "every frame's sound was made";
            EXPECT_GE(served * frames, mixed) << "every frame's sound reached the file";
            r.leadIn = static_cast<long long>(r.samples.size() / 2) - served * frames;
            EXPECT_GE(r.leadIn, 0);
        }
        return r;
    }
};

}  // namespace

TEST_F(RecordedRun, FindAndMissAreHeardOnTheirFramesOverTheMusic) {
    const Point find = FirstDifference();
    const Recording r = Play("both", true, true, find);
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
    EXPECT_GT(noEffects.FrameRms(kFindFrame - 1), 1.0) << "the music plays";
    // Only the music's slow fade-in: no jump at the find or at the miss.
    EXPECT_LT(noEffects.FrameRms(kFindFrame), 1.5 * noEffects.MaxRms(kFindFrame - 3, kFindFrame));
    EXPECT_LT(noEffects.FrameRms(kMissFrame), 1.5 * noEffects.MaxRms(kMissFrame - 3, kMissFrame));

    const Recording noMusic = Play("music-off", true, false, find);
    EXPECT_EQ(noMusic.MaxRms(static_cast<int>(noMusic.firstFrame), kFindFrame), 0.0)
        << "silence until the find";
    EXPECT_GT(noMusic.FrameRms(kFindFrame), 100.0) << noMusic.log;
    EXPECT_GT(noMusic.FrameRms(kMissFrame), 30.0);
    EXPECT_EQ(noMusic.MaxRms(kMissFrame + 40, kFrames), 0.0) << "and silence again once the thud is over";
}
