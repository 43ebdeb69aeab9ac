/*
 * Separates label markup into visible characters and the colour and link that apply to each. Parse
 * decodes to UTF-32 first, so one index means one code point in all the parallel arrays, and keeps
 * open tags on two independent stacks. Whatever it does not recognise stays in the text.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

#include "engine/core/Utf8.h"

namespace engine {

std::u32string RichText::DecodeUtf8(const std::string& utf8) {
    return Utf8::Decode(utf8);
}

std::string RichText::EncodeUtf8(const std::u32string& text) {
    return Utf8::Encode(text);
}

namespace {

std::optional<Color> ParseHexColor(std::u32string v) {
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // Accepts exactly # plus 6 or 8 digits, after one matching pair of quotes has been removed.
    if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    unsigned vals[4] = {0, 0, 0, 255};
    // Each pass reads the two digits at 1 + k and 2 + k: #FF8000 gives 255, 128, 0, and alpha
    // keeps its preset 255.
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        unsigned byte = 0;
        for (std::size_t j = 1 + k; j < 3 + k; ++j) {
            const char32_t c = v[j];
            unsigned d;
            if (c >= U'0' && c <= U'9')
                d = c - U'0';
            else if (c >= U'a' && c <= U'f')
                d = c - U'a' + 10;
            else if (c >= U'A' && c <= U'F')
                d = c - U'A' + 10;
            else
                return std::nullopt;
            byte = byte * 16 + d;
        }
        vals[k / 2] = byte;
    }
    return Color(vals[0] / 255.f, vals[1] / 255.f, vals[2] / 255.f, vals[3] / 255.f);
}

bool StartsWith(const std::u32string& s, const std::u32string& p) {
    // A string shorter than the prefix compares unequal, so no length check is needed.
    return s.compare(0, p.size(), p) == 0;
}

}  // namespace

RichText RichText::Parse(const std::string& utf8, bool richText) {
    RichText r;
    const std::u32string in = DecodeUtf8(utf8);
    std::vector<Color> colorStack;
    std::vector<int> linkStack;
    // The only place that appends characters, which keeps text, colors and links equally long.
    auto emit = [&](char32_t c) {
        r.text += c;
        r.colors.push_back(colorStack.empty() ? std::nullopt : std::optional<Color>(colorStack.back()));
        r.links.push_back(linkStack.empty() ? -1 : linkStack.back());
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (richText && in[i] == U'<') {
            const std::size_t close = in.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                const std::u32string tag = in.substr(i + 1, close - i - 1);
                bool handled = true;
                if (StartsWith(tag, U"color=")) {
                    if (auto c = ParseHexColor(tag.substr(6)))
                        colorStack.push_back(*c);
                    else
                        handled = false;
                } else if (tag == U"/color") {
                    // A stray closing tag is still consumed, so it does not show up as text.
                    if (!colorStack.empty()) colorStack.pop_back();
                } else if (StartsWith(tag, U"link=")) {
                    std::u32string id = tag.substr(5);
                    if (id.size() >= 2 && (id.front() == U'"' || id.front() == U'\'') &&
                        id.back() == id.front())
                        id = id.substr(1, id.size() - 2);
                    // Every opening tag gets its own entry, even for a repeated id, so adjacent
                    // links stay distinguishable by index.
                    r.linkIds.push_back(EncodeUtf8(id));
                    linkStack.push_back(static_cast<int>(r.linkIds.size()) - 1);
                } else if (tag == U"/link") {
                    if (!linkStack.empty()) linkStack.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    // Stops on the bracket; the loop's increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        // For a rejected tag only the < is emitted and scanning resumes right after it, so
        // "<<color=#FF0000>" shows one < and still starts the colour.
        emit(in[i]);
    }
    return r;
}

}  // namespace engine
