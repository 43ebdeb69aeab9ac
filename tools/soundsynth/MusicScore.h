#pragma once
// A piece of music written as data: instruments (General MIDI programs with their mix), named sections
// in which each instrument plays a line of notes, and the form, the order the sections are played in.
//
//   { "Kind": "Music", "Title": "...", "Tempo": 72, "BeatsPerBar": 4, "Peak": -1, "Tail": 4,
//     "Instruments": { "piano": { "Program": 4, "Volume": 100, "Pan": 64, "Reverb": 80,
//                                 "Chorus": 20, "Velocity": 70 } },
//     "Sections": { "A": { "piano": "C4,E4,G4:2 D4:1 r:1 | E5:4@60" } },
//     "Form": ["A", "A"] }
//
// Instruments take MIDI channels in name order (the percussion channel skipped). A line is a list of notes:
// pitches joined by commas (C4 is middle C, sharps # and flats b), a colon and the length in beats (3, 0.5 or
// 1/2), optionally @ and a velocity 1..127; `r` is a rest. Bar lines `|` are checked: every bar must fill
// BeatsPerBar, and every line of a section must be as long as the section's longest line, so a slip in the
// writing is an error naming the section, instrument and bar.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace soundsynth {

struct ScoreInstrument {
    std::string name;
    int channel = 0;
    int program = 0, volume = 100, pan = 64, reverb = 40, chorus = 0, velocity = 80;
};

struct ScoreNote {
    double beat = 0;    // start, from the beginning of the piece
    double length = 0;  // beats
    int channel = 0, key = 60, velocity = 80;
};

struct MusicScore {
    std::string title;
    double tempo = 72;  // beats per minute
    int beatsPerBar = 4;
    double peakDb = -1;
    double tailSeconds = 4;
    double totalBeats = 0;
    std::vector<ScoreInstrument> instruments;
    std::vector<ScoreNote> notes;  // in start order

    double SecondsOf(double beats) const { return beats * 60.0 / tempo; }
};

/// Reads a score; throws ParameterError naming `file` and the place of the fault.
MusicScore ReadScore(const nlohmann::json& score, const std::string& file);

}  // namespace soundsynth
