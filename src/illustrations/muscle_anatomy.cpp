/*
 * Turns a JSON resource into body outlines with muscle regions, finds the muscle under a point,
 * and paints regions in tones that follow their values. Parsing runs from `parseAnatomySet`
 * through `figureOf` to `pathOf`, and a wrong structure at any of these levels rejects the whole
 * set. Body images take a separate route: `anatomyImage` keeps recent results and leaves decoding
 * to a background call of `decodeAnatomyImage`.
 */
#include "illustrations/muscle_anatomy.h"

#include "data/json.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdio>

namespace veltram::art {

namespace {

const QString assetFolder = QStringLiteral(":/assets/workout_anatomy/");

[[noreturn]] void damaged() {
    throw FormatError(QStringLiteral("Схема мышц повреждена"));
}

// Each polygon is a flat list of alternating x and y, so [0, 0, 10, 0, 10, 5] is a triangle. The
// even-length check is what makes reading `i + 1` valid.
QPainterPath pathOf(const Json& polygons) {
    if (!polygons.is_array())
        damaged();
    QPainterPath path;
    // With Qt's default odd-even rule, the overlap of two polygons would become a hole; winding
    // keeps it filled when both run the same way round.
    path.setFillRule(Qt::WindingFill);
    for (const Json& polygon : polygons) {
        if (!polygon.is_array() || polygon.size() % 2 != 0)
            damaged();
        QPolygonF points;
        for (std::size_t i = 0; i < polygon.size(); i += 2) {
            if (!polygon[i].is_number() || !polygon[i + 1].is_number())
                damaged();
            points.append({polygon[i].get<double>(), polygon[i + 1].get<double>()});
        }
        if (points.isEmpty())
            continue;
        path.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        path.closeSubpath();
    }
    return path;
}

Anatomy figureOf(const Json& object) {
    if (!object.is_object())
        damaged();
    const Json& outline = jsonMember(object, "outline");
    const Json& muscles = jsonMember(object, "muscles");
    if (!muscles.is_object())
        damaged();
    Anatomy anatomy;
    anatomy.outline = pathOf(outline);
    for (const auto& [name, value] : muscles.items()) {
        const auto group = enumFromName<MuscleGroup>(QString::fromStdString(name));
        // One unknown muscle name fails the whole set, so the names in the data must match the
        // enum.
        if (!group)
            damaged();
        anatomy.muscles.append({*group, pathOf(value)});
    }
    // The margin of 4 leaves room for the selection stroke, which reaches 2.5 beyond a region's
    // edge.
    anatomy.bounds = anatomy.outline.boundingRect().adjusted(-4, -4, 4, 4);
    return anatomy;
}

QImage greyscale(const QImage& image) {
    // This format stores each pixel as one `QRgb` with colour not multiplied by alpha, which the
    // cast and the weighting below rely on.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            // The weights sum to 1 and the 0.5 rounds to nearest: pure red gives 53.55, so 54.
            const int level = std::clamp(
                int(0.21 * qRed(pixel) + 0.72 * qGreen(pixel) + 0.07 * qBlue(pixel) + 0.5), 0, 255);
            line[x] = qRgba(level, level, level, qAlpha(pixel));
        }
    }
    return grey;
}

} // namespace

// Searches backwards because `paintRegions` fills forwards: where regions overlap, the last one is
// on top and should answer. The point is in the coordinates of the paths, without the shift by
// `bounds` that painting applies.
std::optional<MuscleGroup> Anatomy::regionAt(QPointF point) const {
    for (auto entry = muscles.crbegin(); entry != muscles.crend(); ++entry)
        if (entry->second.contains(point))
            return entry->first;
    return std::nullopt;
}

// The pointer refers into `muscles`, so it lasts only as long as this object and its unchanged
// list.
const QPainterPath* Anatomy::region(MuscleGroup group) const {
    for (const auto& [candidate, path] : muscles)
        if (candidate == group)
            return &path;
    return nullptr;
}

AnatomySet parseAnatomySet(const QByteArray& json) {
    const Json root = decodeJson(json);
    if (!root.is_object())
        damaged();
    AnatomySet set;
    for (const auto& [key, value] : root.items())
        set.insert(QString::fromStdString(key), figureOf(value));
    return set;
}

// Loads on the first call and keeps the outcome, including failure: once null, it stays null for
// the rest of the run, and callers have to check for it.
std::shared_ptr<const AnatomySet> anatomySet() {
    static const std::shared_ptr<const AnatomySet> loaded = []() -> std::shared_ptr<AnatomySet> {
        QFile file(assetFolder + "regions.json");
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        try {
            return std::make_shared<AnatomySet>(parseAnatomySet(file.readAll()));
        } catch (const Error&) {
            return nullptr;
        }
    }();
    return loaded;
}

QString anatomyImagePath(const QString& key) {
    return "assets/workout_anatomy/" + key + ".webp";
}

bool anatomyImagesSupported() {
    return QImageReader::supportedImageFormats().contains("webp");
}

// Returns a null image after logging when reading fails. An empty size keeps the picture's own
// dimensions; any other is applied as given, without preserving proportions.
QImage decodeAnatomyImage(const QString& key, QSize size) {
    // The body images are WebP, which Qt reads through its image-format plugin. Asking which
    // formats Qt reads loads every such plugin, so it waits for the first figure.
    static const bool readsWebP = [] {
        const bool supported = anatomyImagesSupported();
        if (!supported)
            std::fprintf(stderr, "Qt не читает WebP: фигуры мышц будут без изображений тела\n");
        return supported;
    }();
    Q_UNUSED(readsWebP);
    QImageReader reader(":/" + anatomyImagePath(key), "webp");
    if (!size.isEmpty())
        reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull())
        std::fprintf(stderr, "Не удалось загрузить изображение фигуры %s: %s\n",
                     qPrintable(anatomyImagePath(key)), qPrintable(reader.errorString()));
    return image.isNull() ? QImage() : greyscale(image);
}

// The arguments are taken by value so that they live in the coroutine while it is suspended; the
// background lambda refers to those copies.
Task<QImage> anatomyImage(QString key, QSize size) {
    // Both figures of a sex at the size they are drawn, and those of the other sex or of the
    // size before a resize.
    static QList<std::pair<std::pair<QString, QSize>, QImage>> kept;
    const std::pair<QString, QSize> wanted(key, size);
    for (const auto& [which, image] : kept) {
        if (which == wanted)
            co_return image;
    }
    QImage image =
        co_await engine::runInBackground([&key, &size] { return decodeAnatomyImage(key, size); });
    // Checked again because another call for the same key and size may have stored its image
    // during the wait.
    if (std::ranges::none_of(kept,
                             [&wanted](const auto& entry) { return entry.first == wanted; })) {
        // Newest go first, and a ninth entry pushes out the oldest. A hit does not move an entry
        // forward, and a null image from a failed decode is kept as well.
        kept.prepend({wanted, image});
        if (kept.size() > 8)
            kept.removeLast();
    }
    co_return image;
}

// With a largest value of 10, 0 gives tone 0, 5 gives 1, 6 gives 2 and 10 gives 3. Testing for
// zero first keeps a figure with no load at tone 0, where `value >= largest` would also hold.
int muscleTone(double value, double largest) {
    if (value <= 0)
        return 0;
    if (value >= largest)
        return 3;
    return value > largest / 2 ? 2 : 1;
}

QColor muscleToneColor(int tone) {
    static constexpr QRgb tones[] = {0xFFA95659, 0xFF6997BB, 0xFF52BCA6, 0xFFFFAD60};
    return QColor::fromRgba(tones[std::clamp(tone, 0, 3)]);
}

void paintRegions(ArtCanvas& canvas, const Anatomy& anatomy, const RegionPaint& paint) {
    canvas.save();
    canvas.translate(-anatomy.bounds.topLeft());
    // Taken over all values even when only the selected muscle is painted, so its tone is the same
    // in both modes. The separate shoulder value is not counted; if it is higher, it simply gets
    // the top tone.
    double largest = 0;
    for (const double value : paint.values)
        largest = std::max(largest, value);
    for (const auto& [group, path] : anatomy.muscles) {
        // With `onlySelected` set and nothing selected, every region is skipped.
        if (paint.onlySelected && paint.selected != group)
            continue;
        const double value = group == MuscleGroup::shoulders && paint.shoulder
                                 ? *paint.shoulder
                                 : paint.values[std::size_t(group)];
        QColor color = muscleToneColor(muscleTone(value, largest));
        color.setAlphaF(0.75);
        canvas.fill(path, color);
    }
    // Stroked after all the fills, so no neighbouring region covers part of the outline.
    if (paint.selected) {
        if (const QPainterPath* path = anatomy.region(*paint.selected)) {
            QPen pen(QColor::fromRgba(selectedOutline), 5);
            pen.setJoinStyle(Qt::RoundJoin);
            canvas.stroke(*path, pen);
        }
    }
    canvas.restore();
}

// A width of 300 gives 273; widths below about 214 stay at 195 and those above about 352 at 320.
qreal muscleFigureHeight(qreal width) {
    return std::clamp(width * 0.91, 195.0, 320.0);
}

} // namespace veltram::art
