#pragma once
// Counts the found marks in a screenshot: rings of the mark's yellow (found) or green (won) stroke,
// as separate patches of that colour with at least a minimum number of pixels.

#include <string>

namespace camera_test {

struct MarkCount {
    int Yellow = 0;
    int Green = 0;
    bool Read = false;  // the PNG could be read
};

/// Reads a PNG screenshot and counts its yellow and green found marks.
MarkCount CountMarks(const std::string& pngPath);

}  // namespace camera_test
