/*
 * Reads a music score from JSON into a flat list of notes with absolute start beats. ReadScore
 * takes the instruments first, because the note lines need their channels and default velocities,
 * then walks the form and has ParseLine read each line of the section it names. ParseLine works in
 * beats from the start of the section and checks the bars; ReadScore checks that the lines agree
 * in length and shifts the notes to the section's place in the piece. Faults found along the way
 * end the reading with a ParameterError.
 */
#include "tools/soundsynth/MusicScore.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/soundsynth/JsonFields.h"

namespace soundsynth {

namespace {

// Slack in beats for comparing sums: lengths such as 1/3 have no exact binary form.
constexpr double kEpsilon = 1e-6;

// MIDI key of "C4", "F#3", "Bb2"; -1 when it is not a pitch.
int ParsePitch(const std::string& s) {
    // Semitones above C. A and B come out highest because octave numbers change at C, not at A.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return -1;
    int key = kSteps[s[0] - 'A'];
    std::size_t i = 1;
    if (s[i] == '#')
        key += 1, ++i;
    else if (s[i] == 'b')
        key -= 1, ++i;
    const std::string octave = s.substr(i);
    if (octave.empty() || octave.size() > 2) return -1;
    for (char c : octave)
        if ((c < '0' || c > '9') && c != '-') return -1;
    // Octave -1 starts at key 0, hence the + 1. "F#3" gives 6 + 12 * 4 = 54 and "Bb2" gives 10 +
    // 12 * 3 = 46.
    const int midi = key + 12 * (std::atoi(octave.c_str()) + 1);
    // "G9" is the top key, 127; "G#9" would be 128 and is refused.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// "3", "0.5", "1/2", "3/4"; a negative value when it does not read.
double ParseBeats(const std::string& s) {
    char* end = nullptr;
    const std::size_t slash = s.find('/');
    if (slash != std::string::npos) {
        const double a = std::strtod(s.substr(0, slash).c_str(), &end);
        const double b = std::strtod(s.substr(slash + 1).c_str(), &end);
        // "3/4" gives 0.75. Requiring b > 0 also rules out a division by zero.
        return b > 0 && a > 0 ? a / b : -1;
    }
    const double v = std::strtod(s.c_str(), &end);
    // The number must use up the whole text, so "2x" is refused; an empty text reads as 0 and
    // fails v > 0.
    return end && *end == 0 && v > 0 ? v : -1;
}

// A chord or rest as written in a line; beat counts from the start of the section, and the keys
// share one length and velocity.
struct LineNote {
    double beat, length;
    std::vector<int> keys;  // empty: rest
    int velocity;
};

// One instrument's line of a section; `where` names it for errors.
std::vector<LineNote> ParseLine(const std::string& text, int beatsPerBar, int defaultVelocity,
                                const std::string& where, double& length) {
    std::vector<LineNote> out;
    std::istringstream in(text);
    std::string token;
    double beat = 0, barStart = 0;
    int bar = 1;
    // Always throws, so the code after a call can rely on the check having passed. It captures bar
    // by reference and so names the bar being read at that moment.
    auto fail = [&](const std::string& reason) -> void {
        throw ParameterError(where + ", bar " + std::to_string(bar) + ": " + reason);
    };
    while (in >> token) {
        if (token == "|") {
            // In 4/4, "C4:2 D4:1 |" stops here with "holds 3 beats, not 4". A bar line with no
            // notes before it fails too, as a bar of 0 beats.
            if (std::fabs(beat - barStart - beatsPerBar) > kEpsilon) {
                std::ostringstream s;
                s << "holds " << beat - barStart << " beats, not " << beatsPerBar;
                fail(s.str());
            }
            barStart = beat;
            ++bar;
            continue;
        }
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos) fail("note <" + token + "> needs :beats");
        std::string beats = token.substr(colon + 1);
        int velocity = defaultVelocity;
        if (const std::size_t at = beats.find('@'); at != std::string::npos) {
            // Text that is not a number reads as 0 and is caught by the range check.
            velocity = std::atoi(beats.substr(at + 1).c_str());
            if (velocity < 1 || velocity > 127) fail("note <" + token + ">: velocity must be 1..127");
            beats = beats.substr(0, at);
        }
        const double len = ParseBeats(beats);
        if (len <= 0) fail("note <" + token + ">: length does not read");
        LineNote note{beat, len, {}, velocity};
        const std::string pitches = token.substr(0, colon);
        // A rest keeps its empty key list but still moves the beat on below.
        if (pitches != "r") {
            std::istringstream ps(pitches);
            std::string p;
            while (std::getline(ps, p, ',')) {
                const int key = ParsePitch(p);
                if (key < 0) fail("note <" + token + ">: <" + p + "> is not a pitch");
                note.keys.push_back(key);
            }
        }
        out.push_back(note);
        beat += len;
        // Catches both a note held across the bar line and a missing "|": in "C4:4 D4:1" the
        // second note brings the open bar to 5 beats. A longer sound has to be written as a note
        // in each bar.
        if (beat - barStart > beatsPerBar + kEpsilon) fail("a note runs over the bar line");
    }
    // The closing "|" is optional. After one, beat equals barStart and there is nothing left to
    // check; otherwise the last bar must be full like the others.
    if (beat > barStart + kEpsilon && std::fabs(beat - barStart - beatsPerBar) > kEpsilon) {
        std::ostringstream s;
        s << "holds " << beat - barStart << " beats, not " << beatsPerBar;
        fail(s.str());
    }
    length = beat;
    return out;
}

// The range is checked before rounding; since lo and hi are whole numbers, rounding cannot leave
// it.
int Int(const JsonFields& f, const char* key, int fallback, int lo, int hi) {
    return static_cast<int>(std::lround(f.Number(key, fallback, lo, hi)));
}

}  // namespace

MusicScore ReadScore(const nlohmann::json& score, const std::string& file) {
    const JsonFields f(score, file);
    f.OnlyKnown({"Kind", "Title", "Comment", "Tempo", "BeatsPerBar", "Peak", "Tail", "Instruments",
                 "Sections", "Form"});
    MusicScore s;
    s.title = f.String("Title", file);
    // The lower bound also keeps SecondsOf from dividing by zero.
    s.tempo = f.Required("Tempo", 20, 300);
    s.beatsPerBar = Int(f, "BeatsPerBar", 4, 1, 16);
    s.peakDb = f.Number("Peak", -1, -30, -0.1);
    s.tailSeconds = f.Number("Tail", 4, 0, 30);

    const auto& instruments = f.Child("Instruments", nlohmann::json::value_t::object);
    int channel = 0;
    for (auto it = instruments.begin(); it != instruments.end(); ++it) {
        const JsonFields i(it.value(), file, "Instruments." + it.key());
        i.OnlyKnown({"Program", "Volume", "Pan", "Reverb", "Chorus", "Velocity"});
        if (channel == 9) ++channel;  // the percussion channel
        // Channels 0 to 8 and 10 to 15 serve fifteen instruments; a sixteenth would get channel 16
        // and fails here.
        if (channel > 15) f.Fail("Instruments", "at most 15 instruments");
        ScoreInstrument in;
        in.name = it.key();
        in.channel = channel++;
        in.program = Int(i, "Program", 0, 0, 127);
        in.volume = Int(i, "Volume", 100, 0, 127);
        in.pan = Int(i, "Pan", 64, 0, 127);
        in.reverb = Int(i, "Reverb", 40, 0, 127);
        in.chorus = Int(i, "Chorus", 0, 0, 127);
        in.velocity = Int(i, "Velocity", 80, 1, 127);
        s.instruments.push_back(in);
    }
    if (s.instruments.empty()) f.Fail("Instruments", "must name at least one instrument");

    const auto& sections = f.Child("Sections", nlohmann::json::value_t::object);
    const auto& form = f.Child("Form", nlohmann::json::value_t::array);
    if (form.empty()) f.Fail("Form", "must name at least one section");
    for (std::size_t n = 0; n < form.size(); ++n) {
        if (!form[n].is_string()) f.Fail("Form[" + std::to_string(n) + "]", "must be a section name");
        const std::string name = form[n].get<std::string>();
        if (!sections.contains(name)) f.Fail("Form[" + std::to_string(n) + "]", "no section <" + name + ">");
        const auto& section = sections.at(name);
        const JsonFields sf(section, file, "Sections." + name);
        double sectionLength = 0;
        // The pointers into s.instruments stay valid because that vector no longer grows from here
        // on.
        std::vector<std::pair<const ScoreInstrument*, std::vector<LineNote>>> lines;
        std::vector<double> lengths;
        for (auto it = section.begin(); it != section.end(); ++it) {
            const auto found = std::find_if(s.instruments.begin(), s.instruments.end(),
                                            [&](const ScoreInstrument& i) { return i.name == it.key(); });
            if (found == s.instruments.end()) sf.Fail(it.key(), "not an instrument");
            if (!it.value().is_string()) sf.Fail(it.key(), "must be a line of notes");
            double len = 0;
            lines.emplace_back(&*found, ParseLine(it.value().get<std::string>(), s.beatsPerBar,
                                                  found->velocity, sf.Path(it.key()), len));
            lengths.push_back(len);
            sectionLength = std::max(sectionLength, len);
        }
        // A second pass, since the longest line is known only after the whole section is read. A
        // line of 4 beats beside one of 8 fails, so shorter parts must be filled up with rests.
        for (std::size_t l = 0; l < lines.size(); ++l)
            if (std::fabs(lengths[l] - sectionLength) > kEpsilon) {
                std::ostringstream m;
                m << "lasts " << lengths[l] << " beats, the section " << sectionLength;
                sf.Fail(lines[l].first->name, m.str());
            }
        // A chord becomes one note per key, and a rest, having no keys, adds none. If an 8-beat
        // section opens the form twice, its note at beat 2 lands at beats 2 and 10.
        for (const auto& [instrument, notes] : lines)
            for (const LineNote& ln : notes)
                for (int key : ln.keys)
                    s.notes.push_back(
                        {s.totalBeats + ln.beat, ln.length, instrument->channel, key, ln.velocity});
        s.totalBeats += sectionLength;
    }
    // Notes were added instrument by instrument, so their starts jump back within a section. Notes
    // that start together keep the order they were added in.
    std::stable_sort(s.notes.begin(), s.notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.beat < b.beat; });
    return s;
}

}  // namespace soundsynth
