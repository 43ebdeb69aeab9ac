// Prints the found marks a screenshot shows ("yellow N green M"), for the window check script.

#include <cstdio>

#include "tests/game/camera/MarkCounter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: preview_marks SCREENSHOT.png\n");
        return 2;
    }
    const camera_test::MarkCount count = camera_test::CountMarks(argv[1]);
    if (!count.Read) return 1;
    std::printf("yellow %d green %d\n", count.Yellow, count.Green);
    return 0;
}
