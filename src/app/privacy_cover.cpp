#include "app/privacy_cover.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

#include <QPainter>
#include <QPainterPath>

namespace veltram {

using namespace engine;

namespace {

constexpr int coverWidth = 620;
constexpr int trendHeight = 92;
constexpr qreal trendLine = 2.5;
constexpr qreal pointRadius = 3;
constexpr qreal lastPointRadius = 5;

QString decimal(qreal value) {
    return QString::number(value, 'f', 1).replace('.', ',');
}

QWidget* exampleLabel() {
    const QColor primary = colorScheme().primary;
    auto* label = new Card(new Text("Пример", textTheme().labelMedium.withColor(primary)),
                           insets(10, 3), {.color = withOpacity(primary, 0.13), .radius = 20});
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return label;
}

QWidget* exampleCard(PrivacyExample::Kind kind) {
    const PrivacyExample& example = PrivacyExample::of(kind);
    const QColor accent = PrivacyExample::accentOf(kind);
    auto* lines = new Column({}, {.spacing = 8});
    for (const auto& [label, value] : example.lines)
        lines->add(new Row({expanded(new Text(label)), new Text(value, textTheme().titleSmall)}));
    auto* value = new Text(example.value, textTheme().headlineMedium.withColor(accent));
    value->setObjectName("exampleValue");
    auto* card = new SurfaceCard(new Column(
        {new Row({new IllustratedIcon(example.glyph, 28, accent), gap(10),
                  expanded(new Text(example.title, textTheme().titleMedium))}),
         value, new ExampleTrend(example.trend, accent),
         new Text(example.caption, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)),
         new Divider(), lines},
        {.spacing = 10}));
    card->setObjectName("exampleCard");
    return card;
}

} // namespace

const PrivacyExample& PrivacyExample::of(Kind kind) {
    static const std::array<PrivacyExample, 3> examples{{
        {"Дневник",
         "Жим лёжа",
         "80 кг",
         "Рабочий вес за 7 тренировок",
         Glyph::dumbbell,
         {70.0, 72.5, 72.5, 75.0, 77.5, 77.5, 80.0},
         {{"Подходы", "4"}, {"Повторы", "8 / 8 / 8 / 8"}, {"Тоннаж", "2 560 кг"}}},
        {"Питание",
         "Рацион за день",
         "2 600 ккал",
         "Калорийность за неделю",
         Glyph::nutrition,
         {2400, 2450, 2500, 2420, 2580, 2520, 2600},
         {{"Белки", "165 г"}, {"Жиры", "80 г"}, {"Углеводы", "305 г"}}},
        {"Замеры",
         "Масса тела",
         "82,4 кг",
         "Последние 7 замеров",
         Glyph::tape,
         {81.5, 81.9, 81.8, 82.1, 82.1, 82.5, 82.4},
         {{"Талия", "84 см"}, {"Грудь", "108 см"}, {"Бедро", "62 см"}}},
    }};
    return examples.at(kind);
}

QColor PrivacyExample::accentOf(Kind kind) {
    switch (kind) {
    case workout:
        return colorScheme().primary;
    case food:
        return QColor(0xFF76D8BA);
    case body:
        return QColor(0xFF9AC6FF);
    }
    return colorScheme().primary;
}

ExampleTrend::ExampleTrend(std::vector<qreal> points, QColor accent)
    : m_points(std::move(points)), m_accent(accent) {
    setFixedHeight(trendHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QStringList label;
    for (const qreal point : m_points)
        label << decimal(point);
    setAccessibleRole(this, QAccessible::Chart);
    setAccessibleName(label.join(", "));
}

std::vector<QPointF> ExampleTrend::place(const std::vector<qreal>& points, QSizeF size) {
    std::vector<QPointF> placed;
    if (points.empty())
        return placed;
    const auto [low, high] = std::ranges::minmax(points);
    const auto steps = qreal(points.size() - 1);
    for (std::size_t index = 0; index < points.size(); ++index) {
        // One point, or all at one value, stand in the middle rather than dividing by zero.
        const qreal x =
            steps > 0 ? qreal(index) * (size.width() - 12) / steps + 6 : size.width() / 2;
        const qreal share = high > low ? (high - points[index]) / (high - low) : 0.5;
        placed.emplace_back(x, share * (size.height() - 24) + 8);
    }
    return placed;
}

void ExampleTrend::paintEvent(QPaintEvent*) {
    const std::vector<QPointF> points = place(m_points, size());
    if (points.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF line(QList<QPointF>(points.begin(), points.end()));

    QPainterPath area;
    area.addPolygon(line);
    area.lineTo(points.back().x(), height());
    area.lineTo(points.front().x(), height());
    area.closeSubpath();
    QLinearGradient shade(0, area.boundingRect().top(), 0, height());
    shade.setColorAt(0, withOpacity(m_accent, 0.28));
    shade.setColorAt(1, withOpacity(m_accent, 0));
    painter.fillPath(area, shade);

    painter.setPen(QPen(m_accent, trendLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_accent);
    for (std::size_t index = 0; index < points.size(); ++index) {
        const qreal radius = index + 1 == points.size() ? lastPointRadius : pointRadius;
        painter.drawEllipse(points[index], radius, radius);
    }
}

PrivacyCover::PrivacyCover(std::function<void()> reveal, QWidget* parent) : QWidget(parent) {
    setObjectName("privacyCover");
    setAccessibleName("Пример. Личные данные скрыты");
    setAccessibleRole(this, QAccessible::Dialog);
    setFocusPolicy(Qt::StrongFocus);

    auto* heading = new Text("Велтрам", textTheme().headlineSmall);
    heading->markAsHeading();
    auto* chips = new Wrap({}, {.spacing = 8});
    for (const auto kind : {PrivacyExample::workout, PrivacyExample::food, PrivacyExample::body}) {
        auto* chip = new Chip({.label = PrivacyExample::of(kind).chipLabel,
                               .onTap = [this, kind] { select(kind); },
                               .selected = kind == m_selected,
                               .showCheckmark = false});
        chip->setObjectName(QString("example%1").arg(int(kind)));
        m_chips.push_back(chip);
        chips->add(chip);
    }
    m_card = new Column({exampleCard(m_selected)});
    auto* show = new OutlinedButton(Icons::visibility, "Показать мои данные", std::move(reveal));
    show->setObjectName("revealData");
    const QColor muted = colorScheme().onSurfaceVariant;

    m_page = new PageLayout(
        new Column(
            {new Row({heading, gap(10), exampleLabel()}),
             new Row({new Icon(Icons::visibilityOff, 20, muted), gap(8),
                      expanded(new Text("Личные данные скрыты", textTheme().titleMedium))}),
             new Text("Покажите, как работает приложение. Все цифры на этом экране вымышлены.",
                      textTheme().bodyMedium.withColor(muted)),
             chips, m_card, new Row({show})},
            {.spacing = 16, .padding = insets(0, 24)}),
        coverWidth, Qt::AlignHCenter);
    m_page->setParent(this);
}

void PrivacyCover::select(PrivacyExample::Kind kind) {
    m_selected = kind;
    for (std::size_t index = 0; index < m_chips.size(); ++index)
        m_chips[index]->setSelected(int(index) == kind);
    m_card->clear();
    m_card->add(exampleCard(kind));
}

void PrivacyCover::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::current().pageBackground);
}

void PrivacyCover::resizeEvent(QResizeEvent*) {
    m_page->setGeometry(rect());
}

} // namespace veltram
