#include "engine/ui/RichText.h"

#include <cstdlib>

namespace engine {

std::u32string RichText::DecodeUtf8(const std::string& s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            n = 0;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            n = 1;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            n = 2;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07;
            n = 3;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        if (n > 0 && i + n >= s.size()) {
            out += U'\uFFFD';
            break;
        }
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

std::string RichText::EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

std::optional<Color> ParseHexColor(std::u32string v) {
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    unsigned vals[4] = {0, 0, 0, 255};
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
    return s.compare(0, p.size(), p) == 0;
}

}  // namespace

RichText RichText::Parse(const std::string& utf8, bool richText) {
    RichText r;
    const std::u32string in = DecodeUtf8(utf8);
    std::vector<Color> colorStack;
    std::vector<int> linkStack;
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
                    if (!colorStack.empty()) colorStack.pop_back();
                } else if (StartsWith(tag, U"link=")) {
                    std::u32string id = tag.substr(5);
                    if (id.size() >= 2 && (id.front() == U'"' || id.front() == U'\'') &&
                        id.back() == id.front())
                        id = id.substr(1, id.size() - 2);
                    r.linkIds.push_back(EncodeUtf8(id));
                    linkStack.push_back(static_cast<int>(r.linkIds.size()) - 1);
                } else if (tag == U"/link") {
                    if (!linkStack.empty()) linkStack.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close;
                    continue;
                }
            }
        }
        emit(in[i]);
    }
    return r;
}

}  // namespace engine
