/*
 * Converts the player record to XML text and back. Both directions walk the same field list,
 * ForEachField, which hands each element name and field to a visitor; overloads of Text and Parse
 * then pick the conversion by the field's type. Write emits the fields in list order, while Read
 * accepts them in any order. Read fills a scratch record and hands it over at the end, so a
 * failure leaves the caller's record as it was and gives a reason in the error text.
 */
#include "game/profile/ProfileXml.h"

#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "game/profile/XmlText.h"

namespace game {

namespace {

// Calls visit(name, field) for every field of the record, in stored order.
template <class Data, class Visit>
void ForEachField(Data& d, Visit&& visit) {
    // These strings are the element names in stored saves. After a rename, Read would ignore the
    // old element and leave the field at its constructor value. A field of a new type also needs
    // its own Text, Parse and FormName overloads. Data is deduced as const for Write and as
    // mutable for Read.
    visit("VersionInt", d.VersionInt);
    visit("PlayerID", d.PlayerID);
    visit("Segment", d.Segment);
    visit("Region", d.Region);
    visit("LastUpdated", d.LastUpdated);
    visit("rewarded_ads_watched", d.rewarded_ads_watched);
    visit("rewarded_clicked", d.rewarded_clicked);
    visit("Level", d.Level);
    visit("Language", d.Language);
    visit("Sound", d.Sound);
    visit("Music", d.Music);
    visit("Haptics", d.Haptics);
    visit("FirstLaunch", d.FirstLaunch);
    visit("LastRetentionDay", d.LastRetentionDay);
    visit("FirstOpenShop", d.FirstOpenShop);
    visit("InviteCount", d.InviteCount);
    visit("LastTime", d.LastTime);
    visit("TimestampLocal", d.TimestampLocal);
    visit("Rated", d.Rated);
    visit("FreeHint", d.FreeHint);
    visit("NextFreeHintTimer", d.NextFreeHintTimer);
    visit("GDPRAccepted", d.GDPRAccepted);
    visit("SocialNetworkType", d.SocialNetworkType);
    visit("IsFirstStart", d.IsFirstStart);
}

std::string Text(int v) {
    return std::to_string(v);
}
std::string Text(bool v) {
    return XmlText::FromBool(v);
}
std::string Text(float v) {
    return XmlText::FromFloat(v);
}
std::string Text(LanguageType v) {
    // Count and values without a name are written as English, because Parse would refuse them when
    // the save is read again.
    const char* name = v == LanguageType::Count ? nullptr : LanguageTypeName(v);
    return name ? name : LanguageTypeName(LanguageType::En);
}
std::string Text(SocialNetworkType v) {
    const char* name = SocialNetworkTypeName(v);
    return name ? name : SocialNetworkTypeName(SocialNetworkType::None);
}

// Like the other overloads, it leaves the target untouched on failure and reports that through the
// result.
bool Parse(std::string_view s, int& into) {
    auto v = XmlText::ToInt(s);
    if (v) into = *v;
    return v.has_value();
}
bool Parse(std::string_view s, bool& into) {
    auto v = XmlText::ToBool(s);
    if (v) into = *v;
    return v.has_value();
}
bool Parse(std::string_view s, float& into) {
    auto v = XmlText::ToFloat(s);
    if (v) into = *v;
    return v.has_value();
}
bool Parse(std::string_view s, LanguageType& into) {
    auto v = ParseLanguageType(s);
    if (!v || *v == LanguageType::Count) return false;  // Count is the number of languages, not one
    into = *v;
    return true;
}
bool Parse(std::string_view s, SocialNetworkType& into) {
    auto v = ParseSocialNetworkType(s);
    if (v) into = *v;
    return v.has_value();
}

// The unnamed argument serves to choose the overload; Read passes a default value of the field's
// type to get the wording for its error.
const char* FormName(int) {
    return "a whole number";
}
const char* FormName(bool) {
    return "true or false";
}
const char* FormName(float) {
    return "a number";
}
const char* FormName(LanguageType) {
    return "a language name";
}
const char* FormName(SocialNetworkType) {
    return "a social network name";
}

// The element's character data (text and CDATA sections, concatenated).
std::string ElementText(const pugi::xml_node& element) {
    std::string text;
    // Text can arrive in several nodes, for instance around a CDATA section, so the pieces are
    // joined; text inside nested elements is not taken.
    for (auto child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

}  // namespace

std::string ProfileXml::Write(const ProfileData& data) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<ProfileData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    ForEachField(data, [&out](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        std::string text;
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // A field without a value gets no element and so reads back as having none. An empty
            // string gets an empty element instead, which keeps the two apart.
            if (!field) return;
            // Reading refuses such characters, so only the game itself can have put them here.
            if (XmlText::FirstForbidden(*field))
                engine::Log::Error(std::string("Profile field <") + name +
                                   "> holds characters an XML document cannot carry; they are left out");
            text = XmlText::Escape(*field);
            if (text.empty()) {
                out += std::string("  <") + name + " />\n";
                return;
            }
        } else {
            text = Text(field);
        }
        out += std::string("  <") + name + ">" + text + "</" + name + ">\n";
    });
    out += "</ProfileData>";
    return out;
}

bool ProfileXml::Read(const std::string& text, ProfileData& data, std::string& error) {
    // Parsing with parse_ws_pcdata keeps text made of blanks alone, so a string field holding a
    // single space survives a round trip.
    pugi::xml_document doc;
    // Forced UTF-8: the stored string is UTF-8 even though its declaration names utf-16. pugixml expands
    // no DTD and no entities other than the predefined ones and character references.
    const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                                        pugi::encoding_utf8);
    if (!result) {
        error = std::string("not an XML document: ") + result.description() + " at offset " +
                std::to_string(result.offset);
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "ProfileData") != 0) {
        error = std::string("the document is a <") + root.name() + ">, not a <ProfileData>";
        return false;
    }
    // Refuses a non-empty default namespace; the xsd and xsi declarations that Write puts on the
    // root are other attributes and pass.
    if (const auto ns = root.attribute("xmlns"); ns && *ns.value()) {
        error = "<ProfileData> is in a namespace";
        return false;
    }
    // Elements missing from the document leave constructor values, not new-player ones: without a
    // Sound element the sound is off, though Reset turns it on.
    ProfileData read;
    bool ok = true;
    for (pugi::xml_node element : root.children()) {
        // Skips the line breaks and indentation between elements, which arrive as text nodes, and
        // everything after the first error, so that error is the one reported.
        if (element.type() != pugi::node_element || !ok) continue;
        const std::string value = ElementText(element);
        ForEachField(read, [&](const char* name, auto& field) {
            // Each element is compared with every field name. An unknown one matches nothing and
            // is ignored, and of two with the same name the later one wins.
            if (!ok || std::strcmp(element.name(), name) != 0) return;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                // The attribute is matched by its literal prefix; when it is true the field has no
                // value, whatever text the element holds.
                const auto nil = element.attribute("xsi:nil");
                if (nil && XmlText::ToBool(nil.value()).value_or(false)) {
                    field.reset();
                } else if (const auto bad = XmlText::FirstForbidden(value)) {
                    // The reference serializer refuses them too; taking the value without them would
                    // change it silently.
                    char code[16];
                    // Pads to at least four hex digits, so character 1 is shown as U+0001.
                    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*bad));
                    error = std::string("<") + name + "> holds the character " + code +
                            ", which an XML document may not contain";
                    ok = false;
                } else {
                    field = value;
                }
            } else if (!Parse(value, field)) {
                if constexpr (std::is_same_v<T, LanguageType>) {
                    // A language the game does not have costs only the language: it is detected again.
                    engine::Log::Error(std::string("<") + name + "> holds '" + value +
                                       "', which is not a language; the device language is used");
                    // Leaves ok true, so the remaining elements are still read and the rest of the
                    // progress is kept.
                    read.DetectLanguage();
                    return;
                }
                error = std::string("<") + name + "> holds '" + value + "', which is not " + FormName(T{});
                ok = false;
            }
        });
    }
    if (!ok) return false;
    // Reached when no field was refused; until here the caller's record has not been touched.
    data = std::move(read);
    return true;
}

}  // namespace game
