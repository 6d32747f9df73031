#pragma once

#include "data/browser_records.h"

namespace veltram::test {

/// Sets the active record scope, and at its end puts back the one before whatever was set since.
class ScopedRecordScope {
public:
    explicit ScopedRecordScope(QString scope = {}) { setActiveRecordScope(std::move(scope)); }
    ~ScopedRecordScope() { setActiveRecordScope(m_previous); }
    Q_DISABLE_COPY_MOVE(ScopedRecordScope)

private:
    QString m_previous = activeRecordScope();
};

} // namespace veltram::test
