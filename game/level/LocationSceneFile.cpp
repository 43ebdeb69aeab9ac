/*
 * Turns a level's JSON text into a checked LocationSceneFile and writes such an object back as
 * text. Read loads the file and hands its text to Parse, which runs a Reader over the document.
 * Small helpers check the type and range of each value and throw a FieldError with the field's
 * path, which Parse turns into the error string. ToText writes the keys that Reader takes, so a
 * key added to one has to be added to the other.
 */
#include "game/level/LocationSceneFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/TextFile.h"
#include "game/level/BitArrayN.h"

namespace game {

namespace {
using Json = nlohmann::json;

// Thrown inside the reader only, caught by Parse; carries the field path and the problem.
struct FieldError {
    std::string field;
    std::string problem;
};

// Ends reading at the first problem. FieldError does not derive from std::exception, so Parse
// needs a handler of its own for it. Since this does not return, callers can use a value straight
// after testing it.
[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
    throw FieldError{field, problem};
}

// Paths grow as reading descends: Join and Index turn Groups, 2, Layers, 0 and Type into
// Groups[2].Layers[0].Type. A root field has an empty parent and gets no leading dot.
std::string Join(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}
std::string Index(const std::string& parent, std::size_t i) {
    return parent + "[" + std::to_string(i) + "]";
}

// Integers count as numbers too in nlohmann, so the narrower test has to come first: 3 is reported
// as an integer, 3.5 as a number.
const char* TypeName(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a bool";
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// The returned reference points into the parsed document and must not outlive it. Objects are
// checked with AsObject beforehand, because a find on any other kind of value finds nothing and
// would be reported as a missing key.
const Json& Require(const Json& obj, const std::string& parent, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(Join(parent, key), "missing");
    return *it;
}

// A key whose value is null still gives a pointer. Callers that accept null test for it; elsewhere
// the type check refuses it, so a null Pairs fails with "expected a bool, found null".
const Json* Optional(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Hands its argument back, so the check can wrap a lookup within one expression.
const Json& AsObject(const Json& j, const std::string& field) {
    if (!j.is_object()) Fail(field, std::string("expected an object, found ") + TypeName(j));
    return j;
}
const Json& AsArray(const Json& j, const std::string& field) {
    if (!j.is_array()) Fail(field, std::string("expected an array, found ") + TypeName(j));
    return j;
}
std::string AsString(const Json& j, const std::string& field) {
    if (!j.is_string()) Fail(field, std::string("expected a string, found ") + TypeName(j));
    return j.get<std::string>();
}
bool AsBool(const Json& j, const std::string& field) {
    if (!j.is_boolean()) Fail(field, std::string("expected a bool, found ") + TypeName(j));
    return j.get<bool>();
}
// The default bounds are those of a 32-bit integer, so callers can narrow the result without loss.
// A number written with a fraction, such as 1.0, is refused. `hi` must not be negative, as it is
// cast to unsigned below.
std::int64_t AsInt(const Json& j, const std::string& field,
                   std::int64_t lo = std::numeric_limits<std::int32_t>::min(),
                   std::int64_t hi = std::numeric_limits<std::int32_t>::max()) {
    if (!j.is_number_integer()) Fail(field, std::string("expected an integer, found ") + TypeName(j));
    std::int64_t v = 0;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Compared while still unsigned: 18446744073709551615 would turn into -1 if cast first and
        // would then pass the default bounds.
        if (u > static_cast<std::uint64_t>(hi)) Fail(field, std::to_string(u) + " is out of range");
        v = static_cast<std::int64_t>(u);
    } else {
        v = j.get<std::int64_t>();
    }
    if (v < lo || v > hi) Fail(field, std::to_string(v) + " is out of range");
    return v;
}
float AsFloat(const Json& j, const std::string& field) {
    if (!j.is_number()) Fail(field, std::string("expected a number, found ") + TypeName(j));
    const double v = j.get<double>();
    // A NaN makes the magnitude test false, hence the separate finite test. The 1e9 limit also
    // keeps the product of two such values within 64 bits, which ReadCollision relies on.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail(field, "number out of range");
    return static_cast<float>(v);
}
int PositiveInt(const Json& j, const std::string& field) {
    const auto v = AsInt(j, field);
    if (v <= 0) Fail(field, "must be positive, found " + std::to_string(v));
    return static_cast<int>(v);
}
// Two numbers leave z at 0: [5, 7] gives (5, 7, 0).
engine::Vector3 AsPosition(const Json& j, const std::string& field) {
    AsArray(j, field);
    if (j.size() != 2 && j.size() != 3) Fail(field, "expected [x, y] or [x, y, z]");
    return {AsFloat(j[0], Index(field, 0)), AsFloat(j[1], Index(field, 1)),
            j.size() == 3 ? AsFloat(j[2], Index(field, 2)) : 0.f};
}
// `parse` gives nothing for text it does not know. `allowed` goes into the message alone, so a
// value added to a parser must be added to that list by hand.
template <class E>
E AsEnum(const Json& j, const std::string& field, std::optional<E> (*parse)(std::string_view),
         const char* allowed) {
    const std::string text = AsString(j, field);
    auto value = parse(text);
    if (!value) Fail(field, "\"" + text + "\" is not one of " + allowed);
    return *value;
}

// Both kinds of slash are refused whatever the platform. "." and ".." contain neither and are
// therefore tested by name, while a name such as a..b.png passes.
bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Serves one document: the sprite names it gathers stay in it, so a second Read on the same object
// would report repeated names as duplicates. It fills the caller's object as it goes, which leaves
// that object half filled after a failure; Parse then discards it.
class Reader {
public:
    explicit Reader(LocationSceneFile& out) : _Out(out) {}

    void Read(const Json& root, const std::string& expectedId) {
        AsObject(root, "(root)");
        // Format and version are checked first, so a file of another kind is reported as such and
        // not by whichever field it happens to lack.
        if (AsString(Require(root, "", "Format"), "Format") != "diffgame-location")
            Fail("Format", "expected \"diffgame-location\"");
        if (AsInt(Require(root, "", "Version"), "Version") != 1) Fail("Version", "expected 1");
        if (auto* p = Optional(root, "Builder")) _Out.Builder = AsString(*p, "Builder");
        _Out.LocationID = AsString(Require(root, "", "LocationID"), "LocationID");
        // An empty expected id turns this comparison off, and the file's own id is taken as it
        // stands.
        if (!expectedId.empty() && _Out.LocationID != expectedId)
            Fail("LocationID",
                 "\"" + _Out.LocationID + "\" differs from the level id \"" + expectedId + "\"");
        _Out.Width = PositiveInt(Require(root, "", "Width"), "Width");
        _Out.Height = PositiveInt(Require(root, "", "Height"), "Height");
        if (auto* p = Optional(root, "Pairs")) _Out.Pairs = AsBool(*p, "Pairs");
        if (auto* p = Optional(root, "PairsMode")) _Out.PairsMode = AsBool(*p, "PairsMode");
        // Must come before Background and Groups: SpriteName looks names up in the set that
        // ReadAtlas fills, and with that set still empty every sprite reference would fail.
        ReadAtlas(AsObject(Require(root, "", "Atlas"), "Atlas"));
        ReadBackground(AsObject(Require(root, "", "Background"), "Background"));
        const Json& groups = AsArray(Require(root, "", "Groups"), "Groups");
        std::set<std::string> itemNames;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const std::string field = Index("Groups", i);
            _Out.Groups.push_back(ReadGroup(AsObject(groups[i], field), field));
            const auto& g = _Out.Groups.back();
            // Keys have to be unique among Item groups alone. The type test comes first and skips
            // the insert for an Element, which may therefore repeat a name or share one with an
            // item.
            if (g.Type == PhotoshopHog::GroupType::Item && !itemNames.insert(g.Name).second)
                Fail(Join(field, "Name"), "item key \"" + g.Name + "\" is used twice");
        }
        if (auto* names = Optional(root, "ItemNames")) {
            const Json& rows = AsArray(*names, "ItemNames");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const std::string field = Index("ItemNames", i);
                const Json& row = AsObject(rows[i], field);
                LocalizedString entry(AsString(Require(row, field, "ID"), Join(field, "ID")));
                const Json& texts = AsArray(Require(row, field, "Names"), Join(field, "Names"));
                for (std::size_t l = 0; l < texts.size(); ++l)
                    entry.Names.push_back(AsString(texts[l], Index(Join(field, "Names"), l)));
                _Out.ItemNames.push_back(std::move(entry));
            }
        }
    }

private:
    void ReadAtlas(const Json& atlas) {
        _Out.AtlasImage = AsString(Require(atlas, "Atlas", "Image"), "Atlas.Image");
        if (!IsBareFileName(_Out.AtlasImage))
            Fail("Atlas.Image", "must be a file name in the level's folder");
        if (auto* baked = Optional(atlas, "Baked")) {
            _Out.AtlasBaked = AsString(*baked, "Atlas.Baked");
            if (!IsBareFileName(_Out.AtlasBaked))
                Fail("Atlas.Baked", "must be a file name in the level's folder");
        }
        // The sheet size is read before the sprites because their rectangles are checked against
        // it.
        _Out.AtlasWidth = PositiveInt(Require(atlas, "Atlas", "Width"), "Atlas.Width");
        _Out.AtlasHeight = PositiveInt(Require(atlas, "Atlas", "Height"), "Atlas.Height");
        if (auto* p = Optional(atlas, "PixelsPerUnit")) {
            _Out.PixelsPerUnit = AsFloat(*p, "Atlas.PixelsPerUnit");
            // Tests the stored float, not the number in the file: 1e-60 is positive as a double
            // but becomes 0 as a float, and is refused here.
            if (!(_Out.PixelsPerUnit > 0.f)) Fail("Atlas.PixelsPerUnit", "must be positive");
        }
        const Json& sprites = AsArray(Require(atlas, "Atlas", "Sprites"), "Atlas.Sprites");
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const std::string field = Index("Atlas.Sprites", i);
            const Json& s = AsObject(sprites[i], field);
            LocationSceneFile::SpriteEntry e;
            e.Name = AsString(Require(s, field, "Name"), Join(field, "Name"));
            if (e.Name.empty()) Fail(Join(field, "Name"), "must not be empty");
            // The insert both detects a repeated name and fills the set that SpriteName checks
            // later references against.
            if (!_SpriteNames.insert(e.Name).second)
                Fail(Join(field, "Name"), "sprite \"" + e.Name + "\" is defined twice");
            const std::string rectField = Join(field, "Rect");
            const Json& r = AsArray(Require(s, field, "Rect"), rectField);
            if (r.size() != 4) Fail(rectField, "expected [x, y, w, h]");
            // The lower bound of 0 refuses a corner left of or above the sheet; the far edges are
            // checked once the size is known.
            e.X = static_cast<int>(AsInt(r[0], Index(rectField, 0), 0));
            e.Y = static_cast<int>(AsInt(r[1], Index(rectField, 1), 0));
            e.Width = PositiveInt(r[2], Index(rectField, 2));
            e.Height = PositiveInt(r[3], Index(rectField, 3));
            // Summed in 64 bits, since X and Width may each be close to the 32-bit maximum and
            // their int sum could overflow. A sprite may touch the edge: in a sheet 128 wide, X
            // 100 with Width 28 passes and Width 29 fails.
            if (static_cast<std::int64_t>(e.X) + e.Width > _Out.AtlasWidth ||
                static_cast<std::int64_t>(e.Y) + e.Height > _Out.AtlasHeight)
                Fail(rectField, "lies outside the atlas");
            if (auto* p = Optional(s, "Pivot")) {
                const std::string pf = Join(field, "Pivot");
                AsArray(*p, pf);
                if (p->size() != 2) Fail(pf, "expected [px, py]");
                e.Pivot = {AsFloat((*p)[0], Index(pf, 0)), AsFloat((*p)[1], Index(pf, 1))};
            }
            _Out.Sprites.push_back(std::move(e));
        }
    }

    std::string SpriteName(const Json& j, const std::string& field) {
        std::string name = AsString(j, field);
        if (!_SpriteNames.count(name)) Fail(field, "no sprite named \"" + name + "\" in the atlas");
        return name;
    }

    void ReadBackground(const Json& bg) {
        _Out.BackgroundSprite = SpriteName(Require(bg, "Background", "Sprite"), "Background.Sprite");
        if (auto* p = Optional(bg, "Position"))
            _Out.BackgroundPosition = AsPosition(*p, "Background.Position");
        if (auto* p = Optional(bg, "SortingOrder"))
            _Out.BackgroundSortingOrder = static_cast<int>(AsInt(*p, "Background.SortingOrder"));
    }

    // `field` is the group's own path and prefixes the messages for everything inside it. Layers
    // must be there but may be an empty array; Icon and Collision may be absent or null, and
    // either way stay unset.
    LocationSceneFile::GroupEntry ReadGroup(const Json& g, const std::string& field) {
        LocationSceneFile::GroupEntry e;
        e.Name = AsString(Require(g, field, "Name"), Join(field, "Name"));
        if (e.Name.empty()) Fail(Join(field, "Name"), "must not be empty");
        e.ID = AsString(Require(g, field, "ID"), Join(field, "ID"));
        e.Type = AsEnum<PhotoshopHog::GroupType>(Require(g, field, "GroupType"), Join(field, "GroupType"),
                                                 &PhotoshopHog::ParseGroupType, "Element, Item");
        e.Difficulty =
            static_cast<std::int32_t>(AsInt(Require(g, field, "Difficulty"), Join(field, "Difficulty")));
        e.Variant = static_cast<std::int32_t>(AsInt(Require(g, field, "Variant"), Join(field, "Variant")));
        if (auto* p = Optional(g, "Icon"); p && !p->is_null()) e.Icon = SpriteName(*p, Join(field, "Icon"));

        const std::string layersField = Join(field, "Layers");
        const Json& layers = AsArray(Require(g, field, "Layers"), layersField);
        // One flag per layer type, so a group holds at most one layer of each. The layer's type is
        // used as the index, which needs the enum values to run from 0 to below Count.
        bool seen[static_cast<int>(PhotoshopHog::LayerType::Count)] = {};
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string lf = Index(layersField, i);
            const Json& l = AsObject(layers[i], lf);
            LocationSceneFile::LayerEntry layer;
            layer.Type =
                AsEnum<PhotoshopHog::LayerType>(Require(l, lf, "Type"), Join(lf, "Type"),
                                                &PhotoshopHog::ParseLayerType, "Image, Cover, Shadow, Mask");
            bool& slot = seen[static_cast<int>(layer.Type)];
            if (slot)
                Fail(Join(lf, "Type"),
                     std::string("a second ") + PhotoshopHog::ToString(layer.Type) + " layer");
            slot = true;
            // The default name is set first and replaced when the file gives one: a group called
            // lamp gets lamp_ followed by the type's text.
            layer.Name = e.Name + "_" + PhotoshopHog::ToString(layer.Type);
            if (auto* p = Optional(l, "Name")) layer.Name = AsString(*p, Join(lf, "Name"));
            // A Mask layer may leave its sprite out or set it to null, and its Sprite then stays
            // empty. Other layer types need one, and a name that is given must be in the atlas for
            // a Mask as well.
            const Json* sprite = Optional(l, "Sprite");
            if (sprite && !sprite->is_null())
                layer.Sprite = SpriteName(*sprite, Join(lf, "Sprite"));
            else if (layer.Type != PhotoshopHog::LayerType::Mask)
                Fail(Join(lf, "Sprite"), "missing");
            layer.Position = AsPosition(Require(l, lf, "Position"), Join(lf, "Position"));
            if (auto* p = Optional(l, "SortingOrder"))
                layer.SortingOrder = static_cast<int>(AsInt(*p, Join(lf, "SortingOrder")));
            if (auto* p = Optional(l, "Material"))
                layer.Material = AsEnum<PhotoshopHog::MaterialType>(*p, Join(lf, "Material"),
                                                                    &PhotoshopHog::ParseMaterialType,
                                                                    "Standard, Solid, Add, Multiply");
            if (auto* p = Optional(l, "MaterialName"))
                layer.MaterialName = AsString(*p, Join(lf, "MaterialName"));
            e.Layers.push_back(std::move(layer));
        }

        if (auto* p = Optional(g, "Collision"); p && !p->is_null())
            e.Collision = ReadCollision(AsObject(*p, Join(field, "Collision")), Join(field, "Collision"));
        return e;
    }

    // Reads the hit area of a group: a rectangle plus a bit mask packed into 32-bit words. The
    // checks run from rectangle to bit count to word count, each building on the one before, so
    // that a Pixel mask covers its rectangle exactly.
    LocationSceneFile::CollisionEntry ReadCollision(const Json& c, const std::string& field) {
        LocationSceneFile::CollisionEntry e;
        const std::string typeField = Join(field, "Type");
        const std::string typeText = AsString(Require(c, field, "Type"), typeField);
        if (typeText == "Pixel")
            e.Type = PhotoshopHog::CollisionType::Pixel;
        else if (typeText == "Box")
            e.Type = PhotoshopHog::CollisionType::Box;
        else
            Fail(typeField, "\"" + typeText + "\" is not one of Pixel, Box");

        const std::string rectField = Join(field, "Rect");
        const Json& r = AsArray(Require(c, field, "Rect"), rectField);
        if (r.size() != 4) Fail(rectField, "expected [x, y, w, h]");
        e.Rect = {AsFloat(r[0], Index(rectField, 0)), AsFloat(r[1], Index(rectField, 1)),
                  AsFloat(r[2], Index(rectField, 2)), AsFloat(r[3], Index(rectField, 3))};
        if (!(e.Rect.width > 0.f)) Fail(Index(rectField, 2), "must be positive");
        if (!(e.Rect.height > 0.f)) Fail(Index(rectField, 3), "must be positive");

        const std::string widthField = Join(field, "MaskWidth");
        const std::string lengthField = Join(field, "MaskLength");
        const std::string maskField = Join(field, "Mask");
        e.MaskWidth = static_cast<std::int32_t>(AsInt(Require(c, field, "MaskWidth"), widthField, 0));
        e.MaskLength = static_cast<std::int32_t>(AsInt(Require(c, field, "MaskLength"), lengthField, 0));
        const Json& mask = AsArray(Require(c, field, "Mask"), maskField);

        if (e.Type == PhotoshopHog::CollisionType::Pixel) {
            // A partly covered column or row still needs its own bits, so sizes round up: a 10.5 x
            // 4 rectangle needs 11 columns, 4 rows and 44 bits. A Box skips these checks, and its
            // mask fields need not fit its rectangle.
            const auto columns = static_cast<std::int64_t>(std::ceil(e.Rect.width));
            const auto rows = static_cast<std::int64_t>(std::ceil(e.Rect.height));
            if (e.MaskWidth != columns)
                Fail(widthField, "expected " + std::to_string(columns) + " columns for a rectangle " +
                                     std::to_string(columns) + " wide, found " + std::to_string(e.MaskWidth));
            // The product is formed in 64 bits: two sides of up to 1e9 give at most 1e18, which
            // fits, while an int would overflow.
            if (static_cast<std::int64_t>(e.MaskLength) != columns * rows)
                Fail(lengthField, "expected " + std::to_string(columns * rows) + " bits (" +
                                      std::to_string(columns) + " x " + std::to_string(rows) + "), found " +
                                      std::to_string(e.MaskLength));
        }
        // Applies to a Box as well: whatever its MaskLength says, the array must hold the matching
        // number of words.
        const std::size_t words = static_cast<std::size_t>(BitArrayN::WordCount(e.MaskLength));
        if (mask.size() != words)
            Fail(maskField,
                 "expected " + std::to_string(words) + " words, found " + std::to_string(mask.size()));
        e.Mask.reserve(words);
        // Words are signed, so one with its top bit set has to be written as a negative number:
        // all 32 bits set is -1, and 4294967295 is refused as out of range.
        for (std::size_t i = 0; i < mask.size(); ++i)
            e.Mask.push_back(static_cast<std::int32_t>(AsInt(mask[i], Index(maskField, i))));
        return e;
    }

    LocationSceneFile& _Out;
    std::set<std::string> _SpriteNames;
};
}  // namespace

// With exceptions turned off in the JSON parser, broken text comes back as a discarded value. The
// result is built in a local object, so a caller gets either a fully checked file or nothing;
// `error` is written on failure alone.
std::optional<LocationSceneFile> LocationSceneFile::Parse(const std::string& text, const std::string& path,
                                                          const std::string& expectedId, std::string& error) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = path + ": not a JSON document";
        return std::nullopt;
    }
    LocationSceneFile file;
    file.Path = path;
    try {
        Reader(file).Read(root, expectedId);
    } catch (const FieldError& e) {
        // Gives messages such as "<path>: Atlas.Image: missing".
        error = path + ": " + e.field + ": " + e.problem;
        // Catches what the standard library or nlohmann may throw while reading, so that such a
        // failure also ends as an error string. No field path is known at this point.
        return std::nullopt;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
    return file;
}

std::optional<LocationSceneFile> LocationSceneFile::Read(const std::string& path,
                                                         const std::string& expectedId, std::string& error) {
    const auto text = engine::TextFile::Read(path, engine::FileKinds::LevelFile, error);
    if (!text) {
        // Puts the path in front of the reason left by the file read. Parse adds the path to its
        // own messages, so its result is returned untouched.
        error = path + ": " + error;
        return std::nullopt;
    }
    return Parse(*text, path, expectedId, error);
}

namespace {

using OJson = nlohmann::ordered_json;

// Writes z even when it is 0; AsPosition takes both forms. Floats widen to double before printing,
// so 0.1f appears as 0.10000000149011612 and reads back as the same float.
OJson PositionJson(const engine::Vector3& p) {
    return OJson::array({p.x, p.y, p.z});
}

}  // namespace

// The outer structure is put together by hand to control the line breaks, while each entry is
// dumped by ordered_json, which keeps keys in the order they are assigned. Strings go through dump
// for quoting and escaping; it throws on text that is not valid UTF-8, and nothing here catches
// that. Path is not written.
std::string LocationSceneFile::ToText() const {
    // One sprite or group a line, so diffs of baked files stay readable; the same data gives the same bytes.
    std::string text = "{\n";
    text += "  \"Format\": \"diffgame-location\",\n  \"Version\": 1,\n";
    if (!Builder.empty()) text += "  \"Builder\": " + OJson(Builder).dump() + ",\n";
    text += "  \"LocationID\": " + OJson(LocationID).dump() + ",\n";
    text += "  \"Width\": " + std::to_string(Width) + ",\n  \"Height\": " + std::to_string(Height) + ",\n";
    text += std::string("  \"Pairs\": ") + (Pairs ? "true" : "false") +
            ",\n  \"PairsMode\": " + (PairsMode ? "true" : "false") + ",\n";
    text += "  \"Atlas\": {\n    \"Image\": " + OJson(AtlasImage).dump() + ",\n";
    // Left out when empty, since the reader would refuse an empty string as a file name.
    if (!AtlasBaked.empty()) text += "    \"Baked\": " + OJson(AtlasBaked).dump() + ",\n";
    // PixelsPerUnit goes through dump because std::to_string would cut it to six decimals.
    text += "    \"Width\": " + std::to_string(AtlasWidth) +
            ",\n    \"Height\": " + std::to_string(AtlasHeight) +
            ",\n    \"PixelsPerUnit\": " + OJson(PixelsPerUnit).dump() + ",\n    \"Sprites\": [\n";
    for (std::size_t i = 0; i < Sprites.size(); ++i) {
        const SpriteEntry& s = Sprites[i];
        OJson o;
        o["Name"] = s.Name;
        // nlohmann makes an object of a brace list only when its elements are themselves pairs
        // that start with a string, so these lists of numbers become arrays.
        o["Rect"] = {s.X, s.Y, s.Width, s.Height};
        o["Pivot"] = {s.Pivot.x, s.Pivot.y};
        // JSON allows no comma after the last element, so the last entry gets a bare line break.
        text += "      " + o.dump() + (i + 1 < Sprites.size() ? ",\n" : "\n");
    }
    text += "    ]\n  },\n";
    OJson bg;
    bg["Sprite"] = BackgroundSprite;
    bg["Position"] = PositionJson(BackgroundPosition);
    bg["SortingOrder"] = BackgroundSortingOrder;
    text += "  \"Background\": " + bg.dump() + ",\n";
    text += "  \"Groups\": [\n";
    for (std::size_t i = 0; i < Groups.size(); ++i) {
        const GroupEntry& g = Groups[i];
        OJson o;
        o["Name"] = g.Name;
        o["ID"] = g.ID;
        o["GroupType"] = PhotoshopHog::ToString(g.Type);
        o["Difficulty"] = g.Difficulty;
        o["Variant"] = g.Variant;
        if (g.Icon) o["Icon"] = *g.Icon;
        // Assigned before the loop so that a group without layers still writes an empty array; the
        // reader requires the key.
        o["Layers"] = OJson::array();
        for (const LayerEntry& l : g.Layers) {
            OJson lo;
            lo["Type"] = PhotoshopHog::ToString(l.Type);
            lo["Name"] = l.Name;
            // An empty name would fail on reading, as the atlas holds no sprite with an empty
            // name. Leaving the key out is accepted for a Mask layer alone.
            if (!l.Sprite.empty()) lo["Sprite"] = l.Sprite;
            lo["Position"] = PositionJson(l.Position);
            lo["SortingOrder"] = l.SortingOrder;
            lo["Material"] = PhotoshopHog::ToString(l.Material);
            if (!l.MaterialName.empty()) lo["MaterialName"] = l.MaterialName;
            o["Layers"].push_back(std::move(lo));
        }
        if (g.Collision) {
            const CollisionEntry& c = *g.Collision;
            OJson co;
            co["Type"] = PhotoshopHog::ToString(c.Type);
            co["Rect"] = {c.Rect.x, c.Rect.y, c.Rect.width, c.Rect.height};
            co["MaskWidth"] = c.MaskWidth;
            co["MaskLength"] = c.MaskLength;
            // The words are written as signed integers, the form ReadCollision expects, and an
            // empty mask becomes an empty array.
            co["Mask"] = c.Mask;
            o["Collision"] = std::move(co);
        }
        text += "    " + o.dump() + (i + 1 < Groups.size() ? ",\n" : "\n");
    }
    text += "  ],\n  \"ItemNames\": [\n";
    for (std::size_t i = 0; i < ItemNames.size(); ++i) {
        OJson o;
        o["ID"] = ItemNames[i].ID;
        o["Names"] = ItemNames[i].Names;
        text += "    " + o.dump() + (i + 1 < ItemNames.size() ? ",\n" : "\n");
    }
    text += "  ]\n}\n";
    return text;
}

// Searches from the front, so the first match wins; after Parse names are unique. The pointer
// refers into Sprites and is invalid once that vector reallocates or this object goes.
const LocationSceneFile::SpriteEntry* LocationSceneFile::FindSprite(const std::string& name) const {
    for (const auto& s : Sprites)
        if (s.Name == name) return &s;
    return nullptr;
}

}  // namespace game
