#include "body/measurement_silhouette.h"

#include "body/body_figure.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/card.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "widgets/page_layout.h"

#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

constexpr qreal figureAspect = 1.5;

QString sexName(RfmSex sex) {
    return sex == RfmSex::male ? "Мужской" : "Женский";
}

/// A picture of the sex over its name, as one choice.
class SexChoice : public Tappable {
public:
    SexChoice(RfmSex sex, std::function<void(RfmSex)> onSelected)
        : Tappable([sex, onSelected] {
              if (onSelected)
                  onSelected(sex);
          }),
          m_picture(MeasurementTextures::instance().image(sex)) {
        setObjectName(QString("silhouette-sex-") + enumName(sex));
        setAccessibleName(sexName(sex));
        auto* picture = new Picture(m_picture);
        setContent(new Column({picture, new Text(sexName(sex), textTheme().labelLarge,
                                                 {.alignment = Qt::AlignHCenter})},
                              {.spacing = 6, .padding = insets(8)}));
    }

private:
    /// The picture scaled to fit 146 logical pixels of height; assistive technology skips it.
    class Picture : public QWidget {
    public:
        explicit Picture(QImage image) {
            setFixedHeight(146);
            setAccessibleRole(this, QAccessible::NoRole);
            if (!image.isNull())
                m_scaled = image.scaledToHeight(146 * 2, Qt::SmoothTransformation);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            if (m_scaled.isNull())
                return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const qreal h = height();
            const qreal w = h / figureAspect;
            painter.drawImage(QRectF((width() - w) / 2, 0, w, h), m_scaled);
        }

    private:
        QImage m_scaled;
    };

    QImage m_picture;
};

QWidget* tag(const QString& text) {
    const QColor primary = colorScheme().primary;
    auto* card = new Card(new Text(text, textTheme().labelMedium), insets(10, 5),
                          Surface{.color = withOpacity(primary, 0.09),
                                  .radius = 8,
                                  .border = BorderSide{withOpacity(primary, 0.22), 1}});
    card->setObjectName("measurement-tag");
    return card;
}

} // namespace

MeasurementTextures& MeasurementTextures::instance() {
    static auto* textures = new MeasurementTextures;
    return *textures;
}

MeasurementTextures::Entry& MeasurementTextures::entry(RfmSex sex) {
    return m_entries[sex == RfmSex::male ? 0 : 1];
}

QImage MeasurementTextures::image(RfmSex sex) {
    Entry& found = entry(sex);
    if (!found.image)
        found.image = QImage(measurementFigureAsset(sex));
    return *found.image;
}

std::optional<QImage> MeasurementTextures::softened(RfmSex sex) const {
    return m_entries[sex == RfmSex::male ? 0 : 1].softened;
}

bool MeasurementTextures::softening(RfmSex sex) const {
    return m_entries[sex == RfmSex::male ? 0 : 1].running;
}

void MeasurementTextures::request(RfmSex sex) {
    Entry& found = entry(sex);
    if (found.running || found.softened)
        return;
    const QImage picture = image(sex);
    if (picture.isNull())
        return;
    found.running = true;
    spawn([this, sex, picture]() -> Task<> {
        std::optional<QImage> result;
        try {
            QImage softened = co_await softenMeasurementTexture(picture.copy());
            result = std::move(softened);
        } catch (const Error& failure) {
            qWarning("Could not soften the measurement illustration: %s",
                     qPrintable(failure.message()));
        }
        Entry& done = entry(sex);
        done.running = false;
        done.softened = std::move(result);
        emit softenedChanged(sex);
    });
}

BodyFigure::BodyFigure(RfmSex sex, BodyValues values, std::optional<double> bodyFat)
    : m_sex(sex), m_values(std::move(values)), m_softness(figureSoftness(sex, bodyFat)),
      m_image(MeasurementTextures::instance().image(sex)) {
    setFixedSize(figureWidth, int(std::ceil(figureWidth * figureAspect)));
    setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName("Схема пропорций");
    connect(&MeasurementTextures::instance(), &MeasurementTextures::softenedChanged, this,
            [this](RfmSex changed) {
                if (changed == m_sex)
                    render();
            });
    prepare();
    render();
}

QSize BodyFigure::sizeHint() const {
    return {figureWidth, int(std::ceil(figureWidth * figureAspect))};
}

void BodyFigure::prepare() {
    if (!m_image.isNull() && m_softness > 0)
        MeasurementTextures::instance().request(m_sex);
}

void BodyFigure::render() {
    if (m_image.isNull()) {
        m_render = {};
        return;
    }
    setObjectName("bodySilhouette");
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::ceil(figureWidth * ratio)),
                       int(std::ceil(figureWidth * figureAspect * ratio)));
    const std::optional<QImage> soft = MeasurementTextures::instance().softened(m_sex);
    m_render = cachedFigure(m_sex, m_values, m_image, soft ? &*soft : nullptr, m_softness, pixels);
    m_render.setDevicePixelRatio(ratio);
    update();
}

void BodyFigure::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    renderForScreen();
}

void BodyFigure::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    renderForScreen();
}

void BodyFigure::renderForScreen() {
    // A window on another screen may have another pixel ratio than the one rendered for.
    if (!m_render.isNull() && !qFuzzyCompare(m_render.devicePixelRatio(), devicePixelRatioF()))
        render();
}

void BodyFigure::paintEvent(QPaintEvent*) {
    if (m_render.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QRectF(0, 0, figureWidth, figureWidth * figureAspect), m_render);
}

MeasurementSilhouette::MeasurementSilhouette(Options options) {
    setObjectName("measurement-silhouette");
    const TextStyle note = textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
    auto* title = new Text("Схема пропорций", textTheme().titleMedium);
    title->markAsHeading();
    auto* column = new Column({title}, {.spacing = 12});
    if (options.sex) {
        column->add(
            new Text(*options.sex == RfmSex::male ? "Мужской образ" : "Женский образ", note));
        column->add(centered(figure(*options.sex, options.values, options.bodyFat)));
    } else if (!options.onSexSelected) {
        auto* missing = new Text("Пол в этом замере не указан", note);
        missing->setObjectName("silhouette-no-sex");
        column->add(missing);
    } else {
        column->add(new Text("Выберите пол для схемы", textTheme().bodyMedium));
        column->add(new Row({expanded(new SexChoice(RfmSex::male, options.onSexSelected)),
                             expanded(new SexChoice(RfmSex::female, options.onSexSelected))},
                            {.spacing = 12}));
    }
    const QStringList tags =
        measurementTags(options.values, options.bodyFat, options.bodyFatMethod);
    if (!tags.isEmpty()) {
        auto* wrap = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (const QString& text : tags)
            wrap->add(tag(text));
        column->add(wrap);
    }
    column->add(new Text("Образ приблизительный. Обхваты показаны относительно роста. Процент "
                         "жира влияет на чёткость мышц на схеме.",
                         note));
    add(new SurfaceCard(column));
}

BodyFigure* MeasurementSilhouette::figure(RfmSex sex, const BodyValues& values,
                                          std::optional<double> bodyFat) {
    return new BodyFigure(sex, values, bodyFat);
}

QStringList measurementTags(const BodyValues& values, std::optional<double> bodyFat,
                            std::optional<BodyFatMethod> method) {
    QStringList tags;
    for (const BodyMetric metric :
         {BodyMetric::weight, BodyMetric::height, BodyMetric::waist, BodyMetric::chest,
          BodyMetric::hips, BodyMetric::biceps, BodyMetric::thigh})
        if (const std::optional<double> value = values.value(metric))
            tags.append(label(metric) + " " + formatDecimal(*value) + " " + unit(metric));
    if (bodyFat) {
        tags.append(method == BodyFatMethod::rfm ? "Жир ≈ " + formatFixed(*bodyFat, 1) + "%"
                                                 : "Жир " + formatDecimal(*bodyFat) + "%");
    }
    return tags;
}

} // namespace veltram
