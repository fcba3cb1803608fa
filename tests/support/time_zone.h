#pragma once
// The process's time zone set for the life of the object (the TZ variable, with tzset), and
// put back afterwards; for tests whose local times must not depend on the machine.

#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kov::test {

// Central European rules: a zone with daylight saving, changing at the end of March and
// October.
inline constexpr const char* kCentralEuropeanZone = "CET-1CEST,M3.5.0,M10.5.0/3";

class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace kov::test
