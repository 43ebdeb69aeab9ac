/*
 * Turns clip JSON into an AnimationClip. LoadFile gets the parsed document from ReadJsonFile and
 * hands it to FromJson, which reads the top-level fields, then the curves, then the events. The
 * readers in the unnamed namespace log each problem through Fail with a field path that grows on
 * the way down, such as curves[0].keys[2].time. A false result makes the caller give up the curve
 * or event at hand, while FromJson goes on with the next one. A curve or event is handed to the
 * clip only after its fields have been read.
 */
#include "engine/anim/AnimationClipLoader.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {

namespace {

using nlohmann::json;

// Only logs; stopping or carrying on is left to the caller.
void Fail(const std::string& source, const std::string& field, const std::string& what) {
    Log::Error("Clip file <" + source + ">: " + field + ": " + what);
}

// An absent optional field returns true and leaves `out` untouched, so the caller's initial value
// is the default. A field that is present with the wrong type fails even when it is optional.
bool ReadNumber(const json& j, const char* key, float& out, const std::string& source,
                const std::string& field, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fail(source, field + "." + key, "missing");
        return !required;
    }
    if (!it->is_number()) {
        Fail(source, field + "." + key, "not a number");
        return false;
    }
    out = it->get<float>();
    return true;
}

// On failure `key` may be partly filled, so the caller must drop it.
bool ReadKey(const json& k, Keyframe& key, const std::string& source, const std::string& field) {
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) {
            Fail(source, field, "a key needs 2 or 4 numbers");
            return false;
        }
        // The two-number form leaves the tangents at 0: [0.25, 10] becomes time 0.25, value 10, in
        // 0, out 0. Three numbers are refused above.
        float v[4] = {0.f, 0.f, 0.f, 0.f};
        for (std::size_t i = 0; i < k.size(); ++i) {
            if (!k[i].is_number()) {
                Fail(source, field + "[" + std::to_string(i) + "]", "not a number");
                return false;
            }
            v[i] = k[i].get<float>();
        }
        key = Keyframe(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (k.is_object()) {
        // The chain stops at the first bad field, so an object key logs at most one error.
        return ReadNumber(k, "time", key.time, source, field, true) &&
               ReadNumber(k, "value", key.value, source, field, true) &&
               ReadNumber(k, "in", key.inTangent, source, field, false) &&
               ReadNumber(k, "out", key.outTangent, source, field, false);
    }
    Fail(source, field, "a key is an array or an object");
    return false;
}

// Follows the same contract as ReadNumber: absent and optional keeps `out`, a wrong type fails.
bool ReadString(const json& j, const char* key, std::string& out, const std::string& source,
                const std::string& field, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fail(source, field + "." + key, "missing");
        return !required;
    }
    if (!it->is_string()) {
        Fail(source, field + "." + key, "not a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Every early return comes before SetCurve, so one bad key or smooth entry drops the whole curve
// and not just that entry.
void ReadCurve(AnimationClip& clip, const json& c, const std::string& source, const std::string& field) {
    if (!c.is_object()) {
        Fail(source, field, "not an object");
        return;
    }
    std::string path, type, property;
    // An absent path or type stays an empty string and is passed on to SetCurve like that.
    if (!ReadString(c, "path", path, source, field, false) ||
        !ReadString(c, "type", type, source, field, false) ||
        !ReadString(c, "property", property, source, field, true))
        return;
    auto keys = c.find("keys");
    if (keys == c.end() || !keys->is_array() || keys->empty()) {
        Fail(source, field + ".keys", "needs at least one key");
        return;
    }
    AnimationCurve curve;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        if (!ReadKey((*keys)[i], key, source, field + ".keys[" + std::to_string(i) + "]")) return;
        // AddKey places each key by time, so the file may list keys in any order. The indices used
        // by "smooth" below therefore count in time order: with keys written at 0.5 and then 0,
        // key 0 is the one at time 0.
        curve.AddKey(key);
    }
    // Smoothing has to wait until all keys are in, because it reads the neighbours' times and
    // values. It replaces both tangents, including ones written in the file.
    auto smooth = c.find("smooth");
    if (smooth != c.end()) {
        if (smooth->is_string() && smooth->get<std::string>() == "all") {
            for (int i = 0; i < curve.length(); ++i) curve.SmoothTangents(i, 0.f);
        } else if (smooth->is_array()) {
            for (std::size_t i = 0; i < smooth->size(); ++i) {
                const json& s = (*smooth)[i];
                const std::string sf = field + ".smooth[" + std::to_string(i) + "]";
                float index = 0.f, weight = 0.f;
                if (!s.is_object() || !ReadNumber(s, "key", index, source, sf, true) ||
                    !ReadNumber(s, "weight", weight, source, sf, false))
                    return;
                // The index arrives as a float and is cut to an integer below, so with 3 keys 2.5
                // passes and selects key 2, while 3 is refused.
                if (index < 0.f || index >= static_cast<float>(curve.length())) {
                    Fail(source, sf + ".key", "no key " + std::to_string(static_cast<int>(index)));
                    return;
                }
                // The slopes depend on times and values only, so entries don't affect each other,
                // and a key listed twice ends up with its last weight.
                curve.SmoothTangents(static_cast<int>(index), weight);
            }
        } else {
            Fail(source, field + ".smooth", "expected \"all\" or a list");
            return;
        }
    }
    if (!clip.SetCurve(path, type, property, std::move(curve)))
        Fail(source, field + ".property", "unknown property <" + property + ">");
}

// Absent optional parameters keep the defaults of AnimationEvent; time and function must be
// present.
void ReadEvent(AnimationClip& clip, const json& e, const std::string& source, const std::string& field) {
    if (!e.is_object()) {
        Fail(source, field, "not an object");
        return;
    }
    AnimationEvent ev;
    float intValue = 0.f;
    if (!ReadNumber(e, "time", ev.time, source, field, true) ||
        !ReadString(e, "function", ev.functionName, source, field, true) ||
        !ReadString(e, "string", ev.stringParameter, source, field, false) ||
        !ReadNumber(e, "float", ev.floatParameter, source, field, false) ||
        !ReadNumber(e, "int", intValue, source, field, false))
        return;
    // The cast drops the fraction, so 2.7 becomes 2 and -2.7 becomes -2.
    ev.intParameter = static_cast<int>(intValue);
    clip.AddEvent(std::move(ev));
}

}  // namespace

bool AnimationClipLoader::ReadJsonFile(const std::string& path, nlohmann::json& out) {
    std::string error;
    const auto text = TextFile::Read(path, FileKinds::ClipFile, error);
    if (!text) {
        Log::Error("Clip file <" + path + ">: " + error);
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    // `out` is then that value, so callers must check the result before using it.
    out = json::parse(*text, nullptr, false);
    if (out.is_discarded()) {
        Log::Error("Clip file <" + path + ">: not valid JSON");
        return false;
    }
    return true;
}

// For "clips/Shake.json" the default name is "Shake".
std::shared_ptr<AnimationClip> AnimationClipLoader::LoadFile(const std::string& path) {
    json j;
    if (!ReadJsonFile(path, j)) return nullptr;
    return FromJson(j, path, std::filesystem::path(path).stem().string());
}

// Only a top level that is not an object gives null. Other errors are logged and the clip is still
// returned, possibly without some of its curves or events.
std::shared_ptr<AnimationClip> AnimationClipLoader::FromJson(const json& j, const std::string& source,
                                                             const std::string& defaultName) {
    if (!j.is_object()) {
        Fail(source, "(top)", "a clip is a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>(defaultName);
    std::string name = defaultName;
    if (ReadString(j, "name", name, source, "name", false)) clip->SetName(name);
    // ReadNumber also returns true for an absent field, so the -1 tells "not given" apart from a
    // real 0. A negative length in the file counts as not given.
    float length = -1.f;
    if (ReadNumber(j, "length", length, source, "length", false) && length >= 0.f) clip->SetLength(length);
    std::string wrap;
    if (ReadString(j, "wrapMode", wrap, source, "wrapMode", false) && !wrap.empty()) {
        if (wrap == "once" || wrap == "default")
            clip->SetWrapMode(WrapMode::Once);
        else if (wrap == "loop")
            clip->SetWrapMode(WrapMode::Loop);
        else if (wrap == "clampForever")
            clip->SetWrapMode(WrapMode::ClampForever);
        else
            Fail(source, "wrapMode", "unknown mode <" + wrap + ">, using once");
    }
    if (auto c = j.find("curves"); c != j.end()) {
        if (!c->is_array())
            Fail(source, "curves", "not a list");
        else
            for (std::size_t i = 0; i < c->size(); ++i)
                ReadCurve(*clip, (*c)[i], source, "curves[" + std::to_string(i) + "]");
    }
    if (auto e = j.find("events"); e != j.end()) {
        if (!e->is_array())
            Fail(source, "events", "not a list");
        else
            for (std::size_t i = 0; i < e->size(); ++i)
                ReadEvent(*clip, (*e)[i], source, "events[" + std::to_string(i) + "]");
    }
    return clip;
}

}  // namespace engine
