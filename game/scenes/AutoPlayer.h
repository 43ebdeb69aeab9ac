#pragma once
// The autoplay bot: plays the real game from start-up on, through the same input path as a player's
// mouse and fingers (press, move, release and the wheel in window pixels, fed to engine::Input before
// the event system runs). It reads where the differences are from the level, but it taps, pans and
// zooms like a person: it looks at a difference for a moment, now and then taps beside it, pans the
// picture when a difference is out of view, zooms, asks for hints, and taps its way through the
// consent question, the tutorial cover, message boxes and the result. In its second level it changes
// the screen's shape, and in the third it changes it back. It plays every level of the list in order and then
// random replays, and at the end prints one summary line; the exit code says whether all went well (no error
// in the log, every level won within its frame budget, resident memory steady).

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class AutoPlayer {
public:
    struct Options {
        int Levels = -1;         // levels to win in all; negative: every level of the list plus Replays
        int Replays = 20;        // random replays after the list (with Levels negative)
        std::uint32_t Seed = 1;  // the bot's own choices (where to miss, when to zoom ...)
        double LevelBudgetSeconds = 120.0;   // game seconds from a level's start to its win
        double BetweenBudgetSeconds = 30.0;  // game seconds from a win to the next level's start
        double MaxRssGrowthMb = 10.0;  // resident memory between levels: after the last over after the second
    };

    /// What a run did; the summary line prints it.
    struct Summary {
        int LevelsWon = 0, LevelsWanted = 0;
        int Taps = 0, Misses = 0, Hints = 0, Pans = 0, Zooms = 0, DialogTaps = 0, Resizes = 0;
        long long Frames = 0;
        int ErrorLines = 0;
        double PeakRssMb = 0, FinalRssMb = 0;  // megabytes
        double SecondLevelRssMb = 0;           // the median between levels after levels 2 to 6
        double LastLevelRssMb = 0;             // the median between levels after the last five
        std::string Failure;                   // the first reason the run failed; empty when it passed
        /// "autoplay: 40 of 40 levels won, ..."
        std::string Line() const;
    };

    /// Starts the bot: installs its frame system (before any scene's event system, so its events of
    /// frame F are handled in frame F) and its log and save listeners. Once the run is over it asks the
    /// loop to quit. Call once, before the first scene is made.
    static void Install(const Options& options);
    /// After the loop: removes the bot, writes the summary line to the log, and returns
    /// the exit code (0 passed, 1 failed; `loopCode` when the loop itself failed).
    static int Finish(int loopCode);
    /// The running bot's figures so far.
    static Summary Current();

    class Bot;

private:
    static inline std::shared_ptr<Bot> _Bot;
};

}  // namespace game
