#pragma once

#include <QByteArray>
#include <QString>

namespace veltram::test {

/// A PNG cover of 640 × 360 for a sample publication: a dark warm ground and the picture of its
/// `motif` ("training", "nutrition", "recovery", "labs", "pharmacology"), placed by `seed`.
QByteArray drawDemoCover(const QString& motif, const QString& seed);

} // namespace veltram::test
