#pragma once
// The arithmetic of the result dialog, kept apart from its widgets: the progress a win earns, the level
// that follows, the picture's like counter and the texts' number formats.

#include <string>

namespace game {

class ResultRules {
public:
    /// Raises the profile's Level to levelIndex + 1 when this win is the furthest yet and the level
    /// exists in a list of levelCount; replaying an earlier level changes nothing. True when it rose.
    static bool ApplyProgress(int levelIndex, int levelCount);
    /// The level to play after a win: the next one in order while levels remain (levelsDone < levelCount),
    /// else any of the levelCount levels at random, never the one just played when there are two or more.
    /// -1 (logged) for an empty level list.
    static int NextLevelIndex(int levelsDone, int levelCount, int justPlayed);
    /// The like count shown for a level's picture: always the same for a level, drawn from a generator
    /// seeded with its index; the shared random source is left exactly as it was.
    static int LikeCount(int levelIndex);
    /// Whether the like counter is shown for a profile that has completed levelsDone of levelCount levels.
    static bool ShowsLikes(int levelsDone, int levelCount) {
        return levelsDone < levelCount && levelsDone > 3;
    }
    /// A count with its digits grouped by thousands ("12,345").
    static std::string GroupThousands(long long value);
};

}  // namespace game
