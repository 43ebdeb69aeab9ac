#pragma once
// Calendar time on the local clock, read through a replaceable source so tests can set the date.
//
// Local times are counted as wall-clock seconds since 1970-01-01 00:00 on the local clock, ignoring
// the time zone: the difference of two such readings is the difference of their calendar dates and
// clock times, the way a local date-time subtraction works.

#include <functional>

namespace engine {

class DateTime {
public:
    /// Returns local wall-clock seconds since 1970-01-01 00:00.
    using Source = std::function<double()>;

    /// The current local date and time, from the installed source (the system clock by default).
    static double LocalNow();
    /// Installs a source (tests); an empty function restores the system clock.
    static void SetSource(Source source);
    /// A calendar date and clock time as local wall-clock seconds since 1970-01-01 00:00.
    static double FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);
    /// Seconds since 1 January 2017 00:00 local time, as a single-precision float.
    static float SecondsSince2017();
    /// The system clock's local wall-clock reading.
    static double SystemLocalNow();
    /// Real (monotonic) seconds since an arbitrary start, for frame timing.
    static double MonotonicSeconds();
};

}  // namespace engine
