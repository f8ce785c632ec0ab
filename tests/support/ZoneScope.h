#pragma once
// The local time zone of a test: TZ set for as long as the scope lives (or
// changed within it), the old value, or none, put back at its end. POSIX
// zone strings ("UTC0", "JST-9", "CET-1CEST,M3.5.0,M10.5.0/3") need no zone
// files.

#include <cstdlib>
#include <ctime>
#include <string>

namespace holdline_test {

class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        if (_had) _old = old;
        set(zone);
    }
    ~ZoneScope() {
        if (_had)
            setenv("TZ", _old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

    static void set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool _had = false;
    std::string _old;
};

}  // namespace holdline_test
