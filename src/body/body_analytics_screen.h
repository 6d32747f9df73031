#pragma once

#include "body/body_report.h"
#include "engine/ui/flex.h"
#include "widgets/page_layout.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace veltram {

/// "Замеры" of the analytics: one row per measured series of the window with its last value,
/// its change and a small trend line; a row opens its dates and values.
class BodyMetricsCard : public SurfaceCard {
public:
    BodyMetricsCard(const BodyChanges& changes, std::function<void()> onRecord);
};

/// Whether two measurements can stand side by side as silhouettes: the earlier one first, one sex,
/// and a girth or a body fat of one method in both.
bool canCompareBody(const BodyMeasurement& earlier, const BodyMeasurement& later);

/// "Сравнить силуэты": the body figures of two measurements, folded until opened.
class BodySilhouettes : public SurfaceCard {
public:
    BodySilhouettes(const BodyMeasurement& earlier, const BodyMeasurement& later);
};

/// The headline, tiles and notes of a report.
class BodyOverview : public engine::Card {
public:
    explicit BodyOverview(const BodyReport& report);
};

/// "Аналитика тела": the report of a preset or chosen period with its overview, the warning of
/// what could not be read, the measurements, training and food cards, and sharing.
class BodyAnalyticsScreen : public engine::Column {
public:
    struct Options {
        BodyReportSources sources = BodyReportSources::application();
        /// Whether the metrics card offers "Записать замер": not where the measurement journal
        /// opened this page and lies beneath it.
        bool measurementsPage = true;
    };

    BodyAnalyticsScreen();
    explicit BodyAnalyticsScreen(Options options);
    ~BodyAnalyticsScreen() override;

    const BodyWindow& window() const { return m_window; }
    /// Reads the report again, for `window` or the current period.
    Task<> load(std::optional<BodyWindow> window = std::nullopt);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Task<> select();
    Task<> open(QString route, std::optional<QDate> day = std::nullopt);
    void share();
    void help();
    void rebuild();
    /// The cards under the overview, a turn of the event loop after it: one rebuild of
    /// `rebuilds` draws them, unless another one came first.
    Task<> addCards(int rebuilds);
    bool narrow() const;
    /// Room for the measurements beside the training and food.
    bool wide() const;

    Options m_options;
    BodyWindow m_window;
    std::optional<BodyReport> m_report;
    int m_generation = 0;
    int m_rebuilds = 0;
    std::optional<bool> m_builtNarrow;
    std::optional<bool> m_builtWide;
    engine::Column* m_bar;
    engine::Column* m_body;
};

} // namespace veltram
