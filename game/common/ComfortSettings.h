#pragma once
// The player's comfort settings: choices about how the play screen looks and answers, kept in the store
// under a key of their own (the stored profile keeps its form). Read once, on first use; saved on every
// change. A stored value that cannot be read is logged and the defaults are used (and kept, until the
// player changes a setting).

#include <string>

#include "engine/core/Event.h"

namespace game {

class ComfortSettings {
public:
    static constexpr const char* StoreKey = "ComfortSettings";

    /// How near a tap must come to a difference to find it: on it (Off, the default), or within a few
    /// screen pixels of it for a finger or a hand that is not so sure.
    enum class TapTolerance { Off, Small, Medium, Large };

    /// A small map of the whole picture in a corner of the play screen (default on).
    bool overviewMap = true;
    TapTolerance tapTolerance = TapTolerance::Off;
    /// Less motion: the camera jumps where it would fly (hints, the level's opening, tutorials) and the
    /// hint button does not shake (default off).
    bool reducedMotion = false;
    /// The play screen's corner buttons change sides (pause and shop, the zoom badge and the map), so the
    /// left thumb reaches what the right one would (default off).
    bool leftHanded = false;
    /// Found marks carry a check as well as their colour, white on a dark outline (default off).
    bool colourBlindMarks = false;
    /// Texts, buttons and panels of the HUD and the dialogs a fifth larger where the screen has room
    /// (default off).
    bool largerText = false;

    /// The screen pixels around a tap that a tolerance searches for a difference.
    static float TolerancePixels(TapTolerance tolerance);

    /// The settings in use (loaded from the store on first use).
    static ComfortSettings& Current();
    /// Writes the current settings to the store and tells the listeners.
    static void Save();
    /// Forgets the loaded settings so the next use reads the store again (tests).
    static void Reload();

    /// Raised after every Save.
    static inline engine::Event<> ChangedEvent;

    /// The stored form: a JSON object; unknown fields are ignored, missing ones keep their defaults.
    std::string ToJson() const;
    /// Reads the stored form; false (with `error` set, the defaults kept) when it is not readable.
    static bool FromJson(const std::string& text, ComfortSettings& out, std::string& error);
};

}  // namespace game
