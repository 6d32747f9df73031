#pragma once

// The card "Схема пропорций": one measurement as a body figure of the person's sex, with its
// values as tags, and the figure alone for the comparisons of the analytics.

#include "body/body_measurement.h"
#include "engine/ui/flex.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

namespace veltram {

/// The two pictures of the figure and their softened copies, one for the process: each picture
/// is read once, and each is softened once on a worker while that succeeds. A failed softening is
/// forgotten, so the next figure that needs it tries again.
class MeasurementTextures : public QObject {
    Q_OBJECT

public:
    static MeasurementTextures& instance();

    /// The sex's picture; a null image when it cannot be read.
    QImage image(RfmSex sex);
    /// The softened picture once it is ready.
    std::optional<QImage> softened(RfmSex sex) const;
    /// Starts the softening unless it runs or is done.
    void request(RfmSex sex);
    /// Whether a softening of the sex runs now.
    bool softening(RfmSex sex) const;

signals:
    /// A softening ended, well or not.
    void softenedChanged(RfmSex sex);

private:
    struct Entry {
        std::optional<QImage> image;
        bool running = false;
        std::optional<QImage> softened;
    };

    Entry& entry(RfmSex sex);

    Entry m_entries[2];
};

/// The figure alone: 207 logical pixels wide at 2 : 3, empty until its picture is there. It
/// renders once for every change of its values, its size or its softened picture, never while
/// painting.
class BodyFigure : public QWidget {
    Q_OBJECT

public:
    static constexpr int figureWidth = 207;

    BodyFigure(RfmSex sex, BodyValues values, std::optional<double> bodyFat);

    RfmSex sex() const { return m_sex; }
    double softness() const { return m_softness; }
    /// What is painted, at the widget's pixel size; null before the picture arrives.
    const QImage& rendered() const { return m_render; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    void renderForScreen();
    void render();

    RfmSex m_sex;
    BodyValues m_values;
    double m_softness;
    QImage m_image;
    QImage m_render;
};

/// The card of one measurement.
class MeasurementSilhouette : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        BodyValues values;
        std::optional<RfmSex> sex;
        /// Only the entry form lets the card choose the sex.
        std::function<void(RfmSex)> onSexSelected;
        std::optional<double> bodyFat;
        std::optional<BodyFatMethod> bodyFatMethod;
    };

    explicit MeasurementSilhouette(Options options);

    /// The figure of that sex and values.
    static BodyFigure* figure(RfmSex sex, const BodyValues& values,
                              std::optional<double> bodyFat = {});
};

/// "Вес 80 кг", and for the body fat "Жир ≈ 23,5%" by RFM or "Жир 20%" otherwise.
QStringList measurementTags(const BodyValues& values, std::optional<double> bodyFat,
                            std::optional<BodyFatMethod> method);

} // namespace veltram
