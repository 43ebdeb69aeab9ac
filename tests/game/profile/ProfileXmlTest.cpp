// The stored profile document: the reference document written by the .NET XmlSerializer reads field
// for field, and what the game writes is that same document.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/device/SystemLanguage.h"
#include "game/profile/ProfileXml.h"
#include "tests/support/Harness.h"

using game::LanguageType;
using game::ProfileData;
using game::ProfileXml;

namespace {

// Both directions of ProfileXml are tested here: Read() fills a record from text or returns false
// with an error, and Write() turns a record into text. This helper reads the reference file in
// binary mode, so its line ends stay as they are for the byte comparison. It returns an empty
// string if the file cannot be opened, which its caller checks before reading on. The other tests
// build small documents of their own, to cover missing, repeated and unknown elements, refused
// input and the language fallback.
std::string ReferenceDocument() {
    std::ifstream in(std::string(DIFFGAME_SOURCE_DIR) + "/tests/game/profile/fixtures/profile-reference.xml",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The elements are inserted as they stand, so they must already be escaped. The declaration says
// utf-16 although the string holds single bytes; the reader has to accept that, as the stored
// profile has the same heading.
std::string Document(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
           "<ProfileData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
           elements + "</ProfileData>";
}

}  // namespace

TEST(ProfileXml, ReadsTheReferenceDocumentFieldForField) {
    const std::string text = ReferenceDocument();
    ASSERT_FALSE(text.empty());
    ProfileData d;
    std::string error;
    ASSERT_TRUE(ProfileXml::Read(text, d, error)) << error;

    // Starts from the constructor's values, so a field not set below is expected to keep its
    // default after reading.
    ProfileData expected;
    expected.VersionInt = 1;
    expected.PlayerID = "guest";
    expected.Region = "Russian";
    expected.Level = 4;
    expected.Language = LanguageType::Ru;
    expected.Sound = true;
    expected.Music = false;
    expected.Haptics = true;
    expected.FirstLaunch = 311040000.f;
    expected.InviteCount = 1;
    expected.LastTime = 311126400.f;
    expected.FreeHint = 2;
    expected.NextFreeHintTimer = 86400;
    expected.IsFirstStart = true;
    EXPECT_EQ(d, expected);
    // No value is different from an empty string: Write() leaves out an element without a value,
    // and writes an empty one for "".
    EXPECT_FALSE(d.Segment.has_value());
    EXPECT_FALSE(d.LastUpdated.has_value());

    // Writing the record gives back the reference document byte for byte.
    EXPECT_EQ(ProfileXml::Write(d), text);
}

TEST(ProfileXml, WritesEveryFieldInOrderAndRoundTrips) {
    ProfileData d;
    d.VersionInt = 1;
    d.PlayerID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Set but empty, so it must appear as an empty element instead of being left out.
    d.Segment = "";
    d.Region = "R&D <lab>";
    d.LastUpdated = "x";
    d.rewarded_ads_watched = 12;
    d.rewarded_clicked = -3;
    d.Level = 2147483647;
    d.Language = LanguageType::ZhHant;
    d.Sound = d.Haptics = true;
    d.FirstLaunch = 315367232.f;
    d.LastRetentionDay = 30;
    d.FirstOpenShop = d.Rated = d.GDPRAccepted = d.IsFirstStart = true;
    d.InviteCount = 5;
    d.LastTime = 315360000.f;
    d.TimestampLocal = 0.1f;
    d.FreeHint = 0;
    d.NextFreeHintTimer = 1;
    d.SocialNetworkType = game::SocialNetworkType::Vk;

    const std::string text = ProfileXml::Write(d);
    EXPECT_NE(text.find("  <Segment />\n"), std::string::npos);
    EXPECT_NE(text.find("<Region>R&amp;D &lt;lab&gt;</Region>"), std::string::npos);
    // Both times lie near 3.15E+08 but need different forms. Seven digits of 315367232 give
    // 315367200, which is another float, so this one is written with nine digits; 315360000
    // survives the short form.
    EXPECT_NE(text.find("<FirstLaunch>315367232</FirstLaunch>"), std::string::npos);
    EXPECT_NE(text.find("<LastTime>3.1536E+08</LastTime>"), std::string::npos);
    EXPECT_NE(text.find("<Language>ZhHant</Language>"), std::string::npos);
    // The position of an element is part of the written form, as the output must match the
    // reference document byte for byte. Reading does not depend on it.
    EXPECT_LT(text.find("<IsFirstStart>"), text.find("</ProfileData>"));
    EXPECT_LT(text.find("<VersionInt>"), text.find("<PlayerID>"));
    EXPECT_LT(text.find("<GDPRAccepted>"), text.find("<SocialNetworkType>"));

    ProfileData back;
    std::string error;
    ASSERT_TRUE(ProfileXml::Read(text, back, error)) << error;
    EXPECT_EQ(back, d);
}

TEST(ProfileXml, ReadingStartsFromConstructorValuesInAnyOrder) {
    ProfileData d;
    std::string error;
    // Elements are matched by name: the order is free, unknown ones are skipped, and those not
    // present keep the constructor's values. Music is therefore off here, although a new player
    // has it on.
    ASSERT_TRUE(ProfileXml::Read(
        Document("<Level>9</Level><Unknown>zzz</Unknown><Sound>true</Sound><VersionInt>1</VersionInt>"
                 "<Level>7</Level>"),
        d, error))
        << error;
    EXPECT_EQ(d.Level, 7);  // the last of repeated elements wins
    EXPECT_EQ(d.FreeHint, 3);
    EXPECT_FALSE(d.Music);
    EXPECT_TRUE(d.Sound);
    EXPECT_FALSE(d.PlayerID.has_value());
}

TEST(ProfileXml, RefusesDocumentsThatAreNotAReadableProfile) {
    // Besides broken XML, the table holds well-formed documents that must not pass: a different
    // root, a root in another namespace, values of the wrong type and an entity declared in the
    // document itself.
    const char* cases[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\" encoding=\"utf-16\"?><Other><Level>1</Level></Other>",
        "<ProfileData><Level>4x</Level></ProfileData>",
        "<ProfileData><Sound>yes</Sound></ProfileData>",
        "<ProfileData><FirstLaunch>1,5</FirstLaunch></ProfileData>",
        "<ProfileData><Level>1</Level>",
        "<ProfileData xmlns=\"urn:other\"><Level>1</Level></ProfileData>",
        "<!DOCTYPE p [<!ENTITY e \"9\">]><ProfileData><Level>&e;</Level></ProfileData>",
        // Characters an XML document may not hold, raw or as references: taking the value without them
        // would change it silently.
        "<ProfileData><PlayerID>gu\x01est</PlayerID></ProfileData>",
        "<ProfileData><PlayerID>&#x1;</PlayerID></ProfileData>",
        "<ProfileData><Region>&#x1F;&#xB;</Region></ProfileData>",
        "<ProfileData><Segment>A\xEF\xBF\xBF</Segment></ProfileData>",
    };
    for (const char* text : cases) {
        ProfileData d;
        // 55 is neither the constructor's value nor a level used in the table, so a Read() that
        // filled part of the record before failing would be noticed.
        d.Level = 55;
        std::string error;
        EXPECT_FALSE(ProfileXml::Read(text, d, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(d.Level, 55) << "a refused document leaves the record alone: " << text;
    }
}

// "Count" is the number of languages, not one: a stored profile holding it (or any other name) keeps
// everything else, and the language is detected again from the device.
TEST(ProfileXml, ALanguageOutsideTheTwelveIsDetectedAgainAndTheRestKept) {
    testing_support::Harness h;
    // Korean is not the fallback that Write() uses, so a result of Ko can only come from asking
    // the device again.
    engine::SystemLanguage::SetOverride(engine::SystemLanguageType::Korean);
    for (const char* language : {"Count", "Klingon", ""}) {
        ProfileData d;
        std::string error;
        const std::string text = std::string("<ProfileData><Level>12</Level><Language>") + language +
                                 "</Language><FreeHint>7</FreeHint></ProfileData>";
        ASSERT_TRUE(ProfileXml::Read(text, d, error)) << language << ": " << error;
        EXPECT_EQ(d.Language, game::LanguageType::Ko) << language;
        EXPECT_EQ(d.Level, 12);
        EXPECT_EQ(d.FreeHint, 7);
    }
    // One error for each of the three names. The loop's documents are still accepted, because an
    // unknown language alone does not refuse a profile.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Error, "<Language> holds 'Count'"));
    ProfileData counted;
    counted.Language = game::LanguageType::Count;
    // Count can get into a record in memory as well. Writing it puts out En, so the saved text
    // never holds a name that the reader would report.
    EXPECT_NE(ProfileXml::Write(counted).find("<Language>En</Language>"), std::string::npos);
    // The override is shared by the process and this test has no fixture to reset it.
    engine::SystemLanguage::SetOverride(std::nullopt);
}

TEST(ProfileXml, StringValuesComeBackAsTheyWereWritten) {
    ProfileData d;
    // The return character is the hard one: an XML parser turns a raw one into a line feed, so it
    // has to be written as a character reference to come back. The last three bytes are the euro
    // sign in UTF-8.
    d.PlayerID = "tab\there, line\nfeed, return\r, <&> \"quoted\" and \xE2\x82\xAC";
    d.Region = "";
    d.Segment = std::nullopt;
    const std::string text = ProfileXml::Write(d);
    EXPECT_NE(text.find("<Region />"), std::string::npos);
    EXPECT_EQ(text.find("<Segment"), std::string::npos);
    ProfileData back;
    std::string error;
    ASSERT_TRUE(ProfileXml::Read(text, back, error)) << error;
    EXPECT_EQ(back.PlayerID, d.PlayerID);
    EXPECT_EQ(back.Region, "");
    EXPECT_EQ(back.Segment, std::nullopt);
    // Writing the record that was read gives the same text, so repeated loading and saving does
    // not change a profile bit by bit.
    EXPECT_EQ(ProfileXml::Write(back), text);
}
