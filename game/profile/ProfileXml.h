#pragma once
// The stored form of ProfileData: the XML document the reflection-based .NET XmlSerializer
// writes for the record. Declaration naming utf-16 (the text is built as a string), root ProfileData
// declaring the xsd and xsi namespaces, one element per field in field order, booleans "true"/"false",
// enumerations by member name, floats in round-trip form, and no element for a string field without a
// string. Reading starts from the constructor values, takes the elements in any order and ignores
// unknown ones; a value of the wrong form makes the whole document unreadable.

#include <string>

#include "game/profile/ProfileData.h"

namespace game {

class ProfileXml {
public:
    /// The document of a record.
    static std::string Write(const ProfileData& data);
    /// Reads a document (UTF-8 text, whatever its declaration says) into `data`; false with the reason
    /// in `error` when it is not a readable profile (then `data` is untouched).
    static bool Read(const std::string& text, ProfileData& data, std::string& error);
};

}  // namespace game
