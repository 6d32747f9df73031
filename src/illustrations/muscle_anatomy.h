#pragma once

// The front and back muscle figures: body outlines and muscle regions read from the application's
// asset "assets/workout_anatomy/regions.json", the body images beside it, and the painting of
// the regions tinted by a value per muscle group.

#include "engine/runtime/task.h"
#include "illustrations/art_canvas.h"
#include "workouts/workout_muscle_group.h"

#include <QMap>

#include <array>
#include <memory>
#include <optional>

namespace veltram::art {

/// One figure, in its image space of 1024 × 1536 units.
struct Anatomy {
    QPainterPath outline;
    /// Each group's regions in the asset's order: later ones lie on top.
    QList<std::pair<MuscleGroup, QPainterPath>> muscles;
    /// The outline's bounds grown by 4 units on every side.
    QRectF bounds;

    /// The topmost region holding the point of image space, painted or not.
    std::optional<MuscleGroup> regionAt(QPointF point) const;
    const QPainterPath* region(MuscleGroup group) const;
};

/// The figures by key: "male-front", "male-back", "female-front" and "female-back".
using AnatomySet = QMap<QString, Anatomy>;

inline constexpr qreal anatomyWidth = 1024;
inline constexpr qreal anatomyHeight = 1536;

/// Parses the asset's text; anything that is not a set of figures is a FormatError.
AnatomySet parseAnatomySet(const QByteArray& json);

/// The application's figure set, read and parsed on first use and kept; null when the asset
/// could not be read or parsed.
std::shared_ptr<const AnatomySet> anatomySet();
/// "assets/workout_anatomy/" followed by the key and ".webp".
QString anatomyImagePath(const QString& key);
/// The body image of the figure in greyscale, decoded at `size`, which the figure's whole image
/// space fills (its own 1024 × 1536 pixels when empty); null when it cannot be loaded, which the
/// console is told. Touches nothing shared, so a worker may run it.
QImage decodeAnatomyImage(const QString& key, QSize size = {});
/// `decodeAnatomyImage` on a worker, kept for the figures drawn at that size again: a figure's
/// first open decodes nothing on the UI thread, and nothing larger than it draws is kept.
Task<QImage> anatomyImage(QString key, QSize size);
/// Whether this build's Qt can decode the body images.
bool anatomyImagesSupported();

/// The tone of a value against the largest: 0 for nothing, 1 up to half, 2 above half, 3 for
/// the largest itself.
int muscleTone(double value, double largest);
QColor muscleToneColor(int tone);
inline constexpr QRgb selectedOutline = 0xFFFFEDCE;

struct RegionPaint {
    std::array<double, 15> values{};
    /// The side's own value for the shoulders, in place of `values`.
    std::optional<double> shoulder;
    std::optional<MuscleGroup> selected;
    bool onlySelected = false;
};

/// Fills the figure's regions by their tones and outlines the selected group, in image space
/// moved so that the bounds' top left lies at the canvas's origin.
void paintRegions(ArtCanvas& canvas, const Anatomy& anatomy, const RegionPaint& paint);

/// The height of the figures for the width available: 0.91 of it, within 195 … 320.
qreal muscleFigureHeight(qreal width);

} // namespace veltram::art
