// UTF-8 and the number parsers: decoding never fails and re-encodes to valid UTF-8; the stored forms of
// numbers read back to the same number; versions, GUIDs and command-line values never misbehave.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/platform/CommandLine.h"
#include "game/common/MyUtils.h"
#include "game/profile/XmlText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::u32string points = engine::Utf8::Decode(text);
    const std::string again = engine::Utf8::Encode(points);
    if (engine::Utf8::Decode(again) != points) std::abort();  // decoded text is valid and stays so

    using game::XmlText;
    if (auto f = XmlText::ToFloat(text)) {
        const auto back = XmlText::ToFloat(XmlText::FromFloat(*f));
        if (!back || (std::isnan(*f) ? !std::isnan(*back) : *back != *f)) std::abort();
    }
    if (auto i = XmlText::ToInt(text))
        if (XmlText::ToInt(std::to_string(*i)) != i) std::abort();
    XmlText::ToBool(text);
    XmlText::Escape(text);
    XmlText::FirstForbidden(text);
    if (size >= 4) {
        float f;
        std::memcpy(&f, data, sizeof f);
        const auto back = XmlText::ToFloat(XmlText::FromFloat(f));
        if (!back || (std::isnan(f) ? !std::isnan(*back) : *back != f)) std::abort();
    }
    game::MyUtils::VersionToInt(text);
    game::MyUtils::IsGuid(text);

    // The input split at NULs as command-line arguments.
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = text.find('\0', start);
        args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    engine::CommandLine cmd(args, {"frames", "size", "fixed-dt"});
    std::string error;
    cmd.GetInt("frames", 0, 1000, &error);
    cmd.GetDouble("fixed-dt", &error);
    return 0;
}
