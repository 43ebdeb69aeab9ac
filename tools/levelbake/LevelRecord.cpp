/*
 * Turns level.json text into a validated LevelRecord, or into one error message that starts with
 * the path. Read loads the text and hands it to Parse, which walks the root, the groups and their
 * layers with small typed readers. The first problem throws ParseError, which Parse catches, so
 * the caller never gets a partly filled record. Rules that span groups, such as unique item keys,
 * use sets that live for one Parse call. The name tables serve both parsing and ToString, so both
 * directions use the same spelling.
 */
#include "tools/levelbake/LevelRecord.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/TextFile.h"

namespace levelbake {

namespace {

using json = nlohmann::json;

// Thrown inside the parser only; Parse turns it into the error text.
struct ParseError {
    std::string text;
};

// The index of the matching name becomes the enumerator's value: "Shadow" sits at index 2 of
// kLayerTypes and gives static_cast<LayerType>(2). The comparison is case-sensitive.
template <typename E, std::size_t N>
E ParseEnum(const json& obj, const char* key, const char* const (&names)[N], std::optional<E> fallback,
            const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        // The fallback covers an absent key only. A misspelt name is still an error, so it cannot
        // silently become the default.
        if (fallback) return *fallback;
        throw ParseError{where + key + ": missing"};
    }
    if (!it->is_string()) throw ParseError{where + key + ": expected a string"};
    const std::string text = it->get<std::string>();
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<E>(i);
    }
    std::string allowed;
    for (std::size_t i = 0; i < N; ++i) allowed += (i ? ", " : "") + std::string(names[i]);
    throw ParseError{where + key + ": \"" + text + "\" is not one of " + allowed};
}

// An absent optional key and an empty string both come back as "", so callers cannot tell them
// apart. nonEmpty is tested only when the key is present.
std::string ReadString(const json& obj, const char* key, const std::string& where, bool required,
                       bool nonEmpty) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) throw ParseError{where + key + ": missing"};
        return {};
    }
    if (!it->is_string()) throw ParseError{where + key + ": expected a string"};
    std::string s = it->get<std::string>();
    if (nonEmpty && s.empty()) throw ParseError{where + key + ": empty"};
    return s;
}

std::int32_t ReadInt(const json& obj, const char* key, std::int32_t fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // A number written as 2048.0 is stored as floating point and is refused here.
    if (!it->is_number_integer()) throw ParseError{where + key + ": expected a whole number"};
    // Read as 64 bits so the range test sees the value before narrowing: 3000000000 is reported
    // instead of wrapping to a negative number.
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw ParseError{where + key + ": out of range"};
    return static_cast<std::int32_t>(v);
}

// Each table must keep the order of its enumeration, counting from 0, because ParseEnum turns an
// index into a value and ToString turns a value into an index.
const char* const kGroupTypes[] = {"Element", "Item"};
const char* const kLayerTypes[] = {"Image", "Cover", "Shadow", "Mask"};
const char* const kMaterialTypes[] = {"Standard", "Solid", "Add", "Multiply"};
const char* const kCollisionTypes[] = {"None", "Pixel", "Box"};

// Splits "dir/art.svg#id" and refuses anything that could leave the level folder.
void ParseSource(const std::string& source, LevelRecord::Layer& layer, const std::string& where) {
    // "art/tree.svg#leaf" splits into "art/tree.svg" and "leaf". Without '#', hash is npos and
    // substr takes the whole text. A second '#' lands in the element id and fails the character
    // test below.
    const auto hash = source.find('#');
    std::string file = source.substr(0, hash);
    std::string element = hash == std::string::npos ? std::string() : source.substr(hash + 1);
    if (file.empty()) throw ParseError{where + "Source: \"" + source + "\" names no file"};
    // "art.svg#" is refused because an empty SourceElement means the whole file.
    if (hash != std::string::npos && element.empty())
        throw ParseError{where + "Source: \"" + source + "\" has an empty element id"};
    // Backslashes and colons can act as separators or drive prefixes on Windows, and the split on
    // '/' below would not see them.
    if (file.front() == '/' || file.find('\\') != std::string::npos || file.find(':') != std::string::npos)
        throw ParseError{where + "Source: \"" + source + "\" must be a path inside the level folder"};
    std::stringstream parts(file);
    std::string part;
    // "a//b.svg" yields an empty part and "a/../b.svg" yields "..". A trailing slash yields no
    // extra part, but the suffix test below refuses it.
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..")
            throw ParseError{where + "Source: \"" + source + "\" must be a path inside the level folder"};
    }
    // Five characters is one more than ".svg" itself, and the length test also keeps size() - 4
    // from wrapping below zero.
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".svg") != 0)
        throw ParseError{where + "Source: \"" + source + "\" is not an .svg file"};
    for (char c : element) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok)
            throw ParseError{where + "Source: element id \"" + element +
                             "\" has a character other than letters, digits, _ - ."};
    }
    layer.SourceFile = std::move(file);
    layer.SourceElement = std::move(element);
}

}  // namespace

// Parse refuses a second layer of the same kind, so the first match is the only one. The pointer
// refers into Layers and is invalid once that vector reallocates.
const LevelRecord::Layer* LevelRecord::Group::Find(LayerType type) const {
    for (const auto& l : Layers) {
        if (l.Type == type) return &l;
    }
    return nullptr;
}

// An Image layer set to None does not end the search: Image None with Mask Pixel gives Pixel,
// while Image Box with Mask Pixel gives Box. Collision on Cover and Shadow layers has no effect
// here.
LevelRecord::CollisionType LevelRecord::Group::GroupCollision() const {
    if (const Layer* image = Find(LayerType::Image); image && image->Collision != CollisionType::None)
        return image->Collision;
    if (const Layer* mask = Find(LayerType::Mask); mask && mask->Collision != CollisionType::None)
        return mask->Collision;
    return CollisionType::None;
}

std::optional<LevelRecord> LevelRecord::Read(const std::string& path, std::string& error) {
    const auto text = engine::TextFile::Read(path, engine::FileKinds::LevelRecord, error);
    if (!text) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<LevelRecord> LevelRecord::Parse(const std::string& text, const std::string& path,
                                              std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which has to be tested
    // before root is used.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = path + ": not valid JSON";
        return std::nullopt;
    }
    LevelRecord rec;
    try {
        if (!root.is_object()) throw ParseError{"expected an object"};
        rec.Name = ReadString(root, "Name", "", true, true);
        rec.Width = ReadInt(root, "Width", 2048, "");
        rec.Height = ReadInt(root, "Height", 1024, "");
        if (rec.Width <= 0 || rec.Height <= 0) throw ParseError{"Width, Height: must be positive"};
        // The defaults take part in this test: a file that sets only Width to 4096 is refused as
        // 4096x1024.
        if (rec.Width != 2 * rec.Height)
            throw ParseError{"Width, Height: " + std::to_string(rec.Width) + "x" +
                             std::to_string(rec.Height) + " is not twice as wide as high"};
        if (auto it = root.find("Pairs"); it != root.end()) {
            if (!it->is_boolean()) throw ParseError{"Pairs: expected true or false"};
            rec.Pairs = it->get<bool>();
        }
        auto groups = root.find("Groups");
        if (groups == root.end() || !groups->is_array()) throw ParseError{"Groups: missing or not an array"};
        if (groups->empty()) throw ParseError{"Groups: empty (the first group is the background)"};

        std::set<std::string> itemKeys;
        std::set<std::string> layerNames;
        for (std::size_t gi = 0; gi < groups->size(); ++gi) {
            const json& g = (*groups)[gi];
            // Only the index can identify the group until its name is read; the prefix is then
            // rebuilt with both.
            std::string where = "Groups[" + std::to_string(gi) + "]: ";
            if (!g.is_object()) throw ParseError{where + "expected an object"};
            Group group;
            group.Name = ReadString(g, "Name", where, true, true);
            where = "group \"" + group.Name + "\" (Groups[" + std::to_string(gi) + "]): ";
            group.Type = ParseEnum<GroupType>(g, "GroupType", kGroupTypes, std::nullopt, where);
            // An Item must have the key, though its text may be empty at this point. Without Pairs
            // the later comparison with the non-empty Name rules that out.
            group.ID = ReadString(g, "ID", where, group.Type == GroupType::Item, false);
            group.Difficulty = ReadInt(g, "Difficulty", 0, where);
            group.Variant = ReadInt(g, "Variant", 0, where);
            auto layers = g.find("Layers");
            if (layers == g.end() || !layers->is_array())
                throw ParseError{where + "Layers: missing or not an array"};
            if (layers->empty()) throw ParseError{where + "Layers: empty"};
            if (layers->size() > 4) throw ParseError{where + "Layers: more than four"};
            for (std::size_t li = 0; li < layers->size(); ++li) {
                const json& l = (*layers)[li];
                const std::string lw = where + "Layers[" + std::to_string(li) + "].";
                if (!l.is_object()) throw ParseError{lw + ": expected an object"};
                Layer layer;
                layer.Type = ParseEnum<LayerType>(l, "LayerType", kLayerTypes, std::nullopt, lw);
                layer.Name = ReadString(l, "Name", lw, true, true);
                ParseSource(ReadString(l, "Source", lw, true, true), layer, lw);
                layer.Material =
                    ParseEnum<MaterialType>(l, "MaterialType", kMaterialTypes, MaterialType::Standard, lw);
                layer.MaterialName = ReadString(l, "MaterialName", lw, false, false);
                layer.Collision =
                    ParseEnum<CollisionType>(l, "CollisionType", kCollisionTypes, CollisionType::None, lw);
                // Tested before push_back, otherwise the layer would find itself.
                if (group.Find(layer.Type))
                    throw ParseError{lw + "LayerType: a second " + std::string(ToString(layer.Type)) +
                                     " layer"};
                // insert(...).second is false when the name is already in the set. Mask names are
                // neither checked nor stored, so a mask may share its image's name.
                if (layer.Type != LayerType::Mask && !layerNames.insert(layer.Name).second)
                    throw ParseError{lw + "Name: layer name \"" + layer.Name +
                                     "\" is used twice in the level"};
                group.Layers.push_back(std::move(layer));
            }
            if (!group.Find(LayerType::Image)) throw ParseError{where + "Layers: no Image layer"};
            // One layer, together with the Image test above, means that the background's only
            // layer is the Image.
            if (gi == 0) {
                if (group.Type != GroupType::Element || group.Layers.size() != 1)
                    throw ParseError{where +
                                     "the first group is the background: an Element with one Image layer"};
            } else if (group.Type == GroupType::Item) {
                // Only Items enter this set, so an Element may have the same name as an Item.
                if (!itemKeys.insert(group.Name).second)
                    throw ParseError{where + "Name: item key used twice"};
                // Name "cup_a" with ID "cup" passes when Pairs is true and is refused otherwise.
                if (!rec.Pairs && group.ID != group.Name)
                    throw ParseError{where + "ID: \"" + group.ID + "\" differs from the item key \"" +
                                     group.Name + "\""};
                if (group.GroupCollision() == CollisionType::None)
                    throw ParseError{where + "CollisionType: an item must be tappable (Pixel or Box)"};
            }
            rec.Groups.push_back(std::move(group));
        }
    } catch (const ParseError& e) {
        // Only ParseError is caught, so a value's type must be tested before get, or a JSON
        // exception would leave Parse.
        error = path + ": " + e.text;
        return std::nullopt;
    }
    return rec;
}

const char* LevelRecord::ToString(GroupType value) {
    return kGroupTypes[static_cast<int>(value)];
}
const char* LevelRecord::ToString(LayerType value) {
    // Count has no entry in the table, so it must not be used as an index.
    return value == LayerType::Count ? "Count" : kLayerTypes[static_cast<int>(value)];
}
const char* LevelRecord::ToString(MaterialType value) {
    return kMaterialTypes[static_cast<int>(value)];
}
const char* LevelRecord::ToString(CollisionType value) {
    return kCollisionTypes[static_cast<int>(value)];
}

}  // namespace levelbake
