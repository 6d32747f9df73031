#pragma once

// What every test file includes: GoogleTest, awaiting, and readable output for Qt's types.

#include "tests/support/await.h"

#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

namespace veltram::test {

/// The sentence of the `Failure` that a task or a plain call ends with. Another kind of failure
/// passes through and so fails the test.
template <typename Failure, typename Source>
QString failureOf(Source&& source) {
    try {
        if constexpr (requires { await(source); })
            await(source);
        else
            source();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

/// Collects the failures that reach `reportFailure`, which otherwise fail the running test.
class ReportedFailures {
public:
    ReportedFailures()
        : m_previous(engine::setFailureHandler([this](const std::exception_ptr& failure) {
              messages.push_back(engine::describeFailure(failure));
          })) {}
    ~ReportedFailures() { engine::setFailureHandler(std::move(m_previous)); }
    Q_DISABLE_COPY_MOVE(ReportedFailures)

    std::vector<QString> messages;

private:
    engine::FailureHandler m_previous;
};

} // namespace veltram::test
