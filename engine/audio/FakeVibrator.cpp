/*
 * Appends each request to one list in call order, so that a test can check the sequence; -1 fills
 * the repeat where a call has none.
 */
#include "engine/audio/FakeVibrator.h"

namespace engine {

void FakeVibrator::OneShot(std::int64_t milliseconds, int amplitude) {
    calls.push_back({"OneShot", {milliseconds}, {amplitude}, -1});
}

void FakeVibrator::Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                            int repeat) {
    calls.push_back({"Waveform", timings, amplitudes, repeat});
}

void FakeVibrator::Cancel() {
    calls.push_back({"Cancel", {}, {}, -1});
}

}  // namespace engine
