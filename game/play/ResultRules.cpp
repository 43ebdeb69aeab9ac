/*
 * Works out what a won level leads to and what the result dialog prints. Level indexes count from
 * zero, while the profile's Level is the number of levels done, so while levels remain that number
 * is also the index of the next one. Only the progress step writes to the profile.
 */
#include "game/play/ResultRules.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/profile/Profile.h"

namespace game {

bool ResultRules::ApplyProgress(int levelIndex, int levelCount) {
    const int reached = levelIndex + 1;
    // Winning index 4 of 10 makes reached 5: a profile at 4 rises, one already at 5 or more keeps
    // its value, so progress cannot go down.
    if (levelIndex < 0 || reached > levelCount || Profile::Data().Level >= reached) return false;
    Profile::ChangeLevel(reached);
    return true;
}

int ResultRules::NextLevelIndex(int levelsDone, int levelCount, int justPlayed) {
    if (levelCount <= 0) {
        engine::Log::Error("No level to play next <" + std::to_string(levelCount) + ">");
        return -1;
    }
    if (levelsDone >= 0 && levelsDone < levelCount) return levelsDone;
    if (levelCount == 1) return 0;
    if (justPlayed < 0 || justPlayed >= levelCount) return engine::Random::Range(0, levelCount);
    // One of the other levels: draw among n - 1 and step over the one just played.
    const int pick = engine::Random::Range(0, levelCount - 1);
    // With 5 levels and index 2 just played, picks 0 and 1 stay while 2 and 3 become 3 and 4.
    return pick >= justPlayed ? pick + 1 : pick;
}

int ResultRules::LikeCount(int levelIndex) {
    // Seeding would otherwise make the game's later draws follow from the level index.
    const engine::Random::State shared = engine::Random::GetState();
    engine::Random::InitState(levelIndex);
    int likes;
    // The else branch gives counts ending in 999, such as 2 * 1000 - 1 = 1999.
    if (engine::Random::Range(0, 100) > 10)
        likes = engine::Random::Range(2000, 29999);
    else
        likes = engine::Random::Range(2, 30) * 1000 - 1;
    engine::Random::SetState(shared);
    return likes;
}

std::string ResultRules::GroupThousands(long long value) {
    std::string digits = std::to_string(value);
    // The sign is set aside first, or -123 would get a comma straight after the minus.
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // In 12345 only i = 2 leaves a multiple of three digits (3), which gives 12,345.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

}  // namespace game
