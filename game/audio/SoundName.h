#pragma once
// The sound effects; each value is the index of its clip in Sound::Clips.

namespace game {

enum class SoundName {
    Click = 0,   // every button and dialog close request
    Hint = 1,    // a hint being used
    HogEnd = 2,  // the level won
    Item1 = 3,   // the first to fifth difference found in a level
    Item2 = 4,
    Item3 = 5,
    Item4 = 6,
    Item5 = 7,
    Missclick = 8,  // a tap that found nothing
    Count = 9,      // number of effects, not an effect
};

/// The effect's clip file name without extension ("Click", "Item1", ...); empty for Count.
const char* SoundFileName(SoundName sound);

}  // namespace game
