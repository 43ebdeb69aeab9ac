/*
 * Checks the clip loader through real files: each test writes JSON into a temporary folder, loads
 * it and inspects the resulting clip and the captured log. Together the tests cover a well-formed
 * clip, malformed input that must be logged with its place, and a skeleton file holding several
 * named clips.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimationClipLoader.h"
#include "engine/anim/SkeletonData.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {
std::string Write(const testing_support::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before a test loads it.
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(AnimationClipLoader, ReadsCurvesSmoothingAndEvents) {
    testing_support::Harness h;
    testing_support::TempDir dir;
    const auto path = Write(dir, "fly.json", R"({
      "wrapMode": "loop",
      "curves": [
        {"property": "localPosition.y", "keys": [[0, 0], [0.5, 10], {"time": 1, "value": 0, "in": -3}],
         "smooth": [{"key": 1, "weight": -10}]},
        {"path": "Icon", "type": "GameObject", "property": "m_IsActive", "keys": [[0, 1]]}
      ],
      "events": [{"time": 1, "function": "AnimationEndedHandler", "string": "done", "int": 2}]
    })");
    auto clip = AnimationClipLoader::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    // The clip takes its name from the file name without the extension.
    EXPECT_EQ(clip->name(), "fly");
    EXPECT_EQ(clip->wrapMode(), WrapMode::Loop);
    // The last key, at time 1, sets the length.
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    ASSERT_EQ(clip->curves().size(), 2u);
    // The first curve in the JSON gives neither path nor type; it is found under an empty path and
    // the type Transform.
    const auto* y = clip->FindCurve("", "Transform", "localPosition.y");
    ASSERT_NE(y, nullptr);
    // Slopes 20 in and −20 out: (−9/2)·20 + (11/2)·(−20) = −200.
    EXPECT_FLOAT_EQ(y->curve[1].inTangent, -200.f);
    // The key written as an object carries its own incoming slope, which must arrive unchanged.
    EXPECT_FLOAT_EQ(y->curve[2].inTangent, -3.f);
    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_EQ(clip->events()[0].stringParameter, "done");
    EXPECT_EQ(clip->events()[0].intParameter, 2);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

TEST(AnimationClipLoader, BadInputIsLoggedWithFileAndField) {
    testing_support::Harness h;
    testing_support::TempDir dir;
    // givesClip tells two kinds of failure apart: text that is not a JSON object yields no clip at
    // all, while a bad curve or event inside one is dropped and the clip still loads.
    struct Case {
        const char* text;
        bool givesClip;
        const char* fragment;
    } cases[] = {
        {"{ not json", false, "not valid JSON"},
        {"[1, 2]", false, "(top): a clip is a JSON object"},
        {R"({"curves": [{"property": "localPosition.x", "keys": [[0, "a"]]}]})", true,
         "curves[0].keys[0][1]: not a number"},
        {R"({"curves": [{"property": "m_Wobble", "keys": [[0, 1]]}]})", true, "curves[0].property"},
        {R"({"curves": [{"property": "localScale.x", "keys": []}]})", true,
         "curves[0].keys: needs at least one key"},
        {R"({"curves": [{"property": "localScale.x", "keys": [[0, 1]], "smooth": [{"key": 4}]}]})", true,
         "curves[0].smooth[0].key: no key 4"},
        {R"({"events": [{"time": 1}]})", true, "events[0].function: missing"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The log is cleared for each case, so a message left by the previous one cannot satisfy
        // the checks below.
        h.log().Clear();
        // Each case gets its own file name, which ties the logged path to this very input.
        const auto path = Write(dir, "c" + std::to_string(n++) + ".json", c.text);
        auto clip = AnimationClipLoader::LoadFile(path);
        EXPECT_EQ(clip != nullptr, c.givesClip) << c.text;
        if (clip) {
            // Every case that gives a clip holds a single faulty entry, so nothing may be left in
            // it.
            EXPECT_TRUE(clip->curves().empty() && clip->events().empty()) << c.text;
        }
        EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, path)) << c.text;
        EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, c.fragment)) << c.text;
    }
    EXPECT_EQ(AnimationClipLoader::LoadFile(dir.File("missing.json")), nullptr);
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "cannot be read"));
}

TEST(AnimationClipLoader, SkeletonFileNamesItsClips) {
    testing_support::Harness h;
    testing_support::TempDir dir;
    const auto path = Write(dir, "found.json", R"({"animations": {
        "yellow_circle_explosion": {"curves": [{"path": "Ring", "property": "localScale.x", "keys": [[0, 0], [0.4, 1]]}]},
        "broken": 5 }})");
    auto data = SkeletonData::LoadFile(path);
    ASSERT_NE(data, nullptr);
    auto clip = data->FindAnimation("yellow_circle_explosion");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.4f);
    // One broken entry must not spoil its neighbours: the valid clip above is still found, and the
    // error names the file and the entry joined by #.
    EXPECT_EQ(data->FindAnimation("broken"), nullptr);
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "found.json#broken"));
    // An object without "animations" is refused as a whole.
    EXPECT_EQ(SkeletonData::LoadFile(Write(dir, "bad.json", "{}")), nullptr);
}
