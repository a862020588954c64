#pragma once
// Sets the computer's own time zone (TZ) for the length of a test and puts
// the one before back. A POSIX zone text ("JST-9": nine hours ahead of UT,
// no summer time) needs no zone database.
#include <QByteArray>
#include <cstdlib>
#include <ctime>

namespace TestSupport {

class ComputerZone {
public:
    explicit ComputerZone(const char* tz)
    {
        const char* before = std::getenv("TZ");
        hadZone_ = before != nullptr;
        if (before)
            before_ = before;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ComputerZone()
    {
        if (hadZone_)
            setenv("TZ", before_.constData(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ComputerZone(const ComputerZone&) = delete;
    ComputerZone& operator=(const ComputerZone&) = delete;

private:
    bool hadZone_ = false;
    QByteArray before_;
};

}  // namespace TestSupport
