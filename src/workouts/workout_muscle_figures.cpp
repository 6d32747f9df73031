/*
 * Shows the front and back figures of a body with painted muscle regions, and words a muscle
 * profile as text. WorkoutMuscleFigures puts two FigureViews in a row, both reading from the one
 * anatomy set it holds. A paint event that finds no picture for its pixel size starts a draw,
 * which decodes the body, renders on a worker and then asks for a repaint. Clicks go back through
 * the same box that places the figure, so picture and hit test agree.
 */
#include "workouts/workout_muscle_figures.h"

#include "engine/runtime/async.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "illustrations/muscle_anatomy.h"
#include "widgets/option_field.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

// Used both as the spacing of the row and in heightForWidth; the two must stay equal for the
// height to fit the width.
constexpr int figureGap = 8;
constexpr int unavailableHeight = 260;

/// The figure at `pixels`, its bounds scaled into `area`: the body, the painted regions, and only
/// what lies inside the body's outline, with a smooth edge. Needs no widget: a worker draws it.
QImage renderFigure(const art::Anatomy& anatomy, const art::RegionPaint& paint, QRectF area,
                    const QImage& body, QSize pixels, qreal ratio) {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before the painter is opened, painting uses logical coordinates, the same
    // ones that area is given in.
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, so it is cleared before the early return as well.
    picture.fill(Qt::transparent);
    if (area.isEmpty())
        return picture;
    const QRectF& bounds = anatomy.bounds;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(area.topLeft());
    // The width alone gives the scale for both axes, since box() keeps the proportions of the
    // bounds.
    painter.scale(area.width() / bounds.width(), area.width() / bounds.width());
    // The body image covers the whole image space, not just the bounds, so it is shifted to bring
    // the corner of the bounds to the corner of area. With a null body the regions are still
    // painted.
    if (!body.isNull())
        painter.drawImage(QRectF(-bounds.topLeft(), QSizeF(art::anatomyWidth, art::anatomyHeight)),
                          body);
    art::PainterCanvas canvas(painter);
    art::paintRegions(canvas, anatomy, paint);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.translate(-bounds.topLeft());
    painter.fillPath(anatomy.outline, Qt::black);
    return picture;
}

/// One figure, scaled to its box and cut to the body's outline; the picture is kept per size.
class FigureView : public QWidget {
public:
    // The anatomy is kept by reference, so the set it comes from has to outlive the use of this
    // view.
    FigureView(const art::Anatomy& anatomy, QString key, art::RegionPaint paint,
               std::function<void(MuscleGroup)> onSelect)
        : m_anatomy(anatomy), m_key(std::move(key)), m_paint(std::move(paint)),
          m_onSelect(std::move(onSelect)) {
        setObjectName("muscleFigure_" + m_key);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setCursor(Qt::PointingHandCursor);
        setAccessibleRole(this, QAccessible::NoRole);
    }

    bool hasHeightForWidth() const override { return true; }
    /// The figures stand in a row twice this wide, with the gap between them.
    int heightForWidth(int width) const override {
        // A view 150 wide asks for the height of a row of 308.
        return int(std::lround(art::muscleFigureHeight(2 * width + figureGap)));
    }
    QSize sizeHint() const override { return {150, heightForWidth(150)}; }

    /// The box the figure fills: its bounds scaled uniformly into the view and centred.
    QRectF box() const {
        // The smaller scale wins, and the spare room is split evenly. Bounds of 300 by 600 in a
        // view of 150 by 400 scale by 0.5 to 150 by 300, with 50 above and below.
        const QRectF& bounds = m_anatomy.bounds;
        const qreal scale = std::min(width() / bounds.width(), height() / bounds.height());
        const QSizeF size = bounds.size() * scale;
        return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
    }

    // Undoes the painting transform: takes off the corner of the box, divides by the scale and
    // adds the corner of the bounds. At a scale of 0.5 with the box starting at (0, 50), the point
    // (75, 200) lies (150, 300) from the corner of the bounds.
    std::optional<MuscleGroup> groupAt(QPointF point) const {
        const QRectF area = box();
        if (!area.contains(point) || area.isEmpty())
            return std::nullopt;
        const qreal scale = area.width() / m_anatomy.bounds.width();
        return m_anatomy.regionAt((point - area.topLeft()) / scale + m_anatomy.bounds.topLeft());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        // Rounded up so that a fractional ratio does not leave an edge uncovered: 150 at 1.25
        // takes 188 pixels.
        const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
        // The picture is drawn on a worker at the size shown, with the body decoded at the size it
        // takes there; until it lands the picture of the size before stands in, scaled.
        if (m_pictureSize != pixels && m_asked != pixels) {
            // Set before the draw starts, because draw gives up on a size that is no longer
            // m_asked. It also keeps further paints at this size from starting a second draw.
            m_asked = pixels;
            spawn(draw(pixels, ratio));
        }
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        if (m_pictureSize == pixels)
            painter.drawImage(QPointF(0, 0), m_picture);
        else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(rect()), m_picture);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_onSelect)
            return;
        // A click that hits no region selects nothing.
        if (const auto group = groupAt(event->position()))
            m_onSelect(*group);
    }

private:
    /// The pixels that the figure's whole image space takes in the box.
    QSize bodyPixels(qreal ratio) const {
        // Gives the decoding size to match what renderFigure draws, in device pixels. A box 150
        // wide over bounds of 300 at a ratio of 2 gives a scale of 1, so the body is decoded at
        // the full anatomyWidth by anatomyHeight.
        const QRectF area = box();
        if (area.isEmpty())
            return {};
        const qreal scale = area.width() / m_anatomy.bounds.width() * ratio;
        return {int(std::ceil(art::anatomyWidth * scale)),
                int(std::ceil(art::anatomyHeight * scale))};
    }

    // Paint events can ask for another size while this waits, so m_asked is compared again after
    // each wait. An outdated run ends without touching the picture already shown.
    Task<> draw(QSize pixels, qreal ratio) {
        const QSize bodySize = bodyPixels(ratio);
        QImage body;
        if (!bodySize.isEmpty()) {
            const Task<QImage> decoding = art::anatomyImage(m_key, bodySize);
            body = co_await guarded(this, decoding);
        }
        // Only the last size asked is drawn.
        if (pixels != m_asked)
            co_return;
        // The lambda holds copies of the anatomy, the paint and the box, so the worker reads
        // nothing from the widget while it may be resized or destroyed.
        const Task<QImage> drawing = runInBackground(
            [anatomy = m_anatomy, paint = m_paint, area = box(), body = std::move(body), pixels,
             ratio] { return renderFigure(anatomy, paint, area, body, pixels, ratio); });
        QImage picture = co_await guarded(this, drawing);
        if (pixels != m_asked)
            co_return;
        // Picture and size change together, before the repaint, so paintEvent can tell an exact
        // picture from one it has to scale.
        m_picture = std::move(picture);
        m_pictureSize = pixels;
        update();
    }

    const art::Anatomy& m_anatomy;
    QString m_key;
    art::RegionPaint m_paint;
    std::function<void(MuscleGroup)> m_onSelect;
    QImage m_picture;
    QSize m_pictureSize;
    /// The size of the picture last asked of the worker.
    QSize m_asked;
};

} // namespace

// Builds up to three lines: main groups, accents and assisting muscles. A profile without groups
// gives an empty string.
QString workoutExerciseMusclesText(const MuscleProfile& muscles) {
    if (!muscles.hasGroups())
        return {};
    QStringList lines;
    QStringList primary;
    for (const MuscleGroup group : muscles.primary)
        primary.append(label(group));
    // This line is present even without a primary group, so a profile with only assisting groups
    // says that the main one is not given.
    lines.append(primary.isEmpty() ? QString("Группа мышц не указана")
                                   : "Основная нагрузка · " + primary.join(", "));
    QStringList accent;
    for (const MuscleFocus focus : muscles.primaryFocus)
        accent.append(label(focus));
    if (!accent.isEmpty())
        lines.append("Акцент · " + accent.join(", "));
    QStringList assisting;
    // An assisting group is named by its focus regions if it has some, otherwise by its own label.
    // A focus whose group is not in assisting is left out. The loop variable hides the function
    // group, which is why the call below is qualified.
    for (const MuscleGroup group : muscles.assisting) {
        QStringList regions;
        for (const MuscleFocus focus : muscles.assistingFocus)
            if (veltram::group(focus) == group)
                regions.append(label(focus));
        assisting.append(regions.isEmpty() ? QStringList{label(group)} : regions);
    }
    if (!assisting.isEmpty())
        lines.append("По 0,5 подхода · " + assisting.join(", "));
    return lines.join('\n');
}

QWidget* workoutMuscleField(std::optional<MuscleGroup> value,
                            std::function<void(std::optional<MuscleGroup>)> onChanged) {
    // The field works on plain ints, so -1 stands for no group and is turned back into an empty
    // optional in onChanged.
    std::vector<int> options{-1};
    // The numbers 0 to 14 are cast straight to MuscleGroup, so this bound has to follow the enum:
    // a group numbered 15 would not be offered.
    for (int group = 0; group < 15; ++group)
        options.push_back(group);
    return new OptionField<int>(
        {.label = "Основная группа мышц",
         .value = value ? int(*value) : -1,
         .options = options,
         .optionLabel =
             [](const int& option) {
                 return option < 0 ? QString("Не указана") : label(MuscleGroup(option));
             },
         .onChanged =
             [onChanged](const int& option) {
                 onChanged(option < 0 ? std::nullopt : std::optional(MuscleGroup(option)));
             }});
}

WorkoutMuscleFigures::WorkoutMuscleFigures(Options options)
    : WorkoutMuscleFigures(std::move(options), art::anatomySet()) {}

WorkoutMuscleFigures::WorkoutMuscleFigures(Options options,
                                           std::shared_ptr<const art::AnatomySet> figures)
    : Column({}, {.spacing = 0}), m_options(std::move(options)), m_set(std::move(figures)) {
    setObjectName("muscleFigures");
    // Refers to the member, because the figures parameter has already been moved from.
    const std::shared_ptr<const art::AnatomySet>& set = m_set;
    const QString sex = m_options.female ? "female" : "male";
    // Both sides are required; if one is missing, the text replaces the whole pair. The lookup in
    // the loop below relies on this check and does not test for a missing key.
    if (!set || !set->contains(sex + "-front") || !set->contains(sex + "-back")) {
        auto* unavailable = new Text("Схема недоступна. Все значения перечислены ниже",
                                     textTheme().bodyMedium, {.alignment = Qt::AlignCenter});
        unavailable->setObjectName("muscleFiguresUnavailable");
        unavailable->setFixedHeight(unavailableHeight);
        add(unavailable);
        return;
    }
    auto* row = new Row({}, {.spacing = figureGap, .align = Align::start});
    for (const bool back : {false, true}) {
        const QString key = sex + (back ? "-back" : "-front");
        art::RegionPaint paint{.values = m_options.values,
                               .selected = m_options.selected,
                               .onlySelected = m_options.onlySelected};
        // Without separate shoulder values, paint.shoulder keeps its default on both sides.
        if (m_options.shoulders)
            paint.shoulder = back ? m_options.shoulders->back : m_options.shoulders->front;
        auto* view = new Column({}, {.spacing = 6});
        // The figures keep the set they are drawn from.
        view->add(new FigureView(set->constFind(key).value(), key, paint, m_options.onSelect));
        view->add(new Text(back ? "Сзади" : "Спереди", textTheme().labelMedium,
                           {.alignment = Qt::AlignHCenter}));
        // Both views are expanded alike, which matches the assumption of two equal halves in
        // heightForWidth.
        row->add(expanded(view));
    }
    add(row);
}

std::optional<MuscleGroup> WorkoutMuscleFigures::groupAt(QPoint point) const {
    // FigureView has no Q_OBJECT, so findChildren cannot look for it by type; all child widgets
    // are listed and cast instead.
    for (const QWidget* child : findChildren<QWidget*>()) {
        const auto* view = dynamic_cast<const FigureView*>(child);
        if (!view)
            continue;
        // The first view that holds the point decides, even if its answer is no group. A point on
        // a caption or in the gap is in neither view and gives none.
        if (const QPoint local = view->mapFrom(this, point); view->rect().contains(local))
            return view->groupAt(local);
    }
    return std::nullopt;
}

} // namespace veltram
