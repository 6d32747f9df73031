#pragma once

// The food intake of an analysis window against the window of as many days just before it: the
// mean daily energy of the completed diary days. The body analytics and its report, the energy
// week card and the coach's weekly reports read it; it lives beside the diary days because the
// energy diary reads the body measurements, so the body's models cannot read the energy's.

#include "energy/daily_energy.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace veltram {

/// The intake of a window of whole days and of the prior window. A usable complete day is one the
/// user finished with an intake that is a finite number, 0 or more.
///
/// Contract for the readers (kept stable): `from(days, first, last, partial)`, `first` the
/// window's first day and `last` its last; `days`, `meanKcal`, `completeDays`, `openDays`,
/// `priorMeanKcal`, `priorCompleteDays` and `partial` as below, `changeLabel` and `shareText`.
class BodyEnergy {
public:
    /// `days` in any order and of any dates: those outside the two windows are ignored, and of two
    /// with one date the later in the list counts. `partial` says some diary days could not be
    /// read. An ArgumentError "Начало периода позже окончания" when `first` is after `last`.
    static BodyEnergy from(const QList<EnergyDay>& days, QDate first, QDate last,
                           bool partial = false);

    /// Days of the window, both ends included; the prior window has as many and ends the day
    /// before `first`.
    qint64 days() const { return m_days; }
    /// Mean intake of the window's usable complete days, none without one.
    std::optional<double> meanKcal() const { return m_meanKcal; }
    qint64 completeDays() const { return m_completeDays; }
    /// Days of the window that are not finished but hold entries.
    qint64 openDays() const { return m_openDays; }
    std::optional<double> priorMeanKcal() const { return m_priorMeanKcal; }
    qint64 priorCompleteDays() const { return m_priorCompleteDays; }
    /// Some days could not be read, or a finished day held an intake that is no usable number:
    /// every comparison is withheld.
    bool partial() const { return m_partial; }

    /// "+35 ккал в день", "0 ккал в день", "-121 ккал в день" (hyphen-minus): the change of the
    /// mean to whole kilocalories; none when `partial` or either mean is missing.
    std::optional<QString> changeLabel() const;
    /// The lines of the share text.
    QString shareText() const;

    /// Compensated (Kahan) mean, or a running average once the sum overflows; none for no values.
    static std::optional<double> mean(const QList<double>& values);

private:
    BodyEnergy() = default;

    qint64 m_days = 0;
    std::optional<double> m_meanKcal;
    qint64 m_completeDays = 0;
    qint64 m_openDays = 0;
    std::optional<double> m_priorMeanKcal;
    qint64 m_priorCompleteDays = 0;
    bool m_partial = false;
};

} // namespace veltram
