#pragma once

#include <QByteArray>

#include <ctime>
#include <optional>

namespace veltram::test {

/// Makes a zone such as "Europe/Berlin" the local one for as long as it lives.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone) {
        if (qEnvironmentVariableIsSet("TZ"))
            m_previous = qgetenv("TZ");
        install(zone);
    }
    ~ScopedTimeZone() { install(m_previous); }
    Q_DISABLE_COPY_MOVE(ScopedTimeZone)

private:
    static void install(const std::optional<QByteArray>& zone) {
        if (zone)
            qputenv("TZ", *zone);
        else
            qunsetenv("TZ");
        tzset();
    }

    std::optional<QByteArray> m_previous;
};

} // namespace veltram::test
