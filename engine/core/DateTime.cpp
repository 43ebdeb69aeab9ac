/*
 * Turns calendar fields into a plain count of seconds with integer day arithmetic, and reads the
 * current time through a source guarded by a mutex. An empty source falls through to the system
 * clock.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex& SourceMutex() {
    static std::mutex m;
    return m;
}
DateTime::Source& CurrentSource() {
    static DateTime::Source source;
    return source;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // era 4, year-of-era 369, day-of-year 306 and day-of-era 135080; 4 * 146097 + 135080 - 719468
    // = 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // falls in era -1 with yoe 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
}  // namespace

double DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
    return static_cast<double>(
               DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) *
               86400.0 +
           hour * 3600.0 + minute * 60.0 + second;
}

double DateTime::SystemLocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto secs = duration_cast<seconds>(now.time_since_epoch());
    // time_t carries whole seconds here, so the fraction is kept aside and added back after the
    // local conversion.
    const double frac = duration<double>(now.time_since_epoch() - secs).count();
    std::time_t t = static_cast<std::time_t>(secs.count());
    std::tm local{};
    localtime_r(&t, &local);
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec + frac);
}

double DateTime::LocalNow() {
    std::lock_guard lock(SourceMutex());
    // The source runs with the mutex held, so it must not call LocalNow or SetSource itself.
    if (CurrentSource()) return CurrentSource()();
    return SystemLocalNow();
}

void DateTime::SetSource(Source source) {
    std::lock_guard lock(SourceMutex());
    CurrentSource() = std::move(source);
}

float DateTime::SecondsSince2017() {
    static const double epoch = FromCivil(2017, 1, 1);
    return static_cast<float>(LocalNow() - epoch);
}

double DateTime::MonotonicSeconds() {
    using namespace std::chrono;
    // Set by the first call, so readings count from then.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

}  // namespace engine
