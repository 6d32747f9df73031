/*
 * Shows one draft as a card of input fields and writes edits straight back into it. The dose field
 * is made once and reports its text through its own handler; the other choices go through
 * option(), whose handler stores the value, rebuilds the card and then tells the owner. The
 * rebuild is needed because fields depend on one another: an oral draft offers no form, site or
 * side, the start week bounds the end weeks, and the half-life section follows from the rest of
 * the draft.
 */
#include "calculators/half_life_regimen_editor.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/task.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/clipboard.h"
#include "platform/service.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <numeric>

namespace veltram {
namespace {

using namespace engine;

// Gives the fixed word that ends the field's object name; the label people read comes from
// labelOf. With no default case a compiler can warn about a new enumerator without a word, and the
// empty string answers a value outside the four.
QString siteName(InjectionSite site) {
    switch (site) {
    case InjectionSite::gluteal:
        return "gluteal";
    case InjectionSite::deltoid:
        return "deltoid";
    case InjectionSite::thigh:
        return "thigh";
    case InjectionSite::abdomen:
        return "abdomen";
    }
    return {};
}

QString sideName(InjectionSide side) {
    switch (side) {
    case InjectionSide::left:
        return "left";
    case InjectionSide::right:
        return "right";
    case InjectionSide::alternating:
        return "alternating";
    }
    return {};
}

/// A closed padlock in the colour of hints.
class LockIcon : public QWidget {
public:
    LockIcon() { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = colorScheme().onSurfaceVariant;
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        shackle.moveTo(6.5, 9);
        shackle.lineTo(6.5, 6.5);
        // The arc's box spans x 6.5 to 13.5 and y 3 to 10. It starts at 180 degrees, the point
        // (6.5, 6.5) where the left side ended, and the sweep of -180 goes clockwise over the top
        // to (13.5, 6.5).
        shackle.arcTo(QRectF(6.5, 3, 7, 7), 180, -180);
        shackle.lineTo(13.5, 9);
        painter.drawPath(shackle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(4.5, 9, 11, 8), 2, 2);
    }
};

Text* hint(const QString& text, const QString& key = {}) {
    auto* line = new Text(text, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    if (!key.isEmpty())
        line->setObjectName(key);
    return line;
}

Text* sectionTitle(const QString& text) {
    auto* title = new Text(text, textTheme().titleSmall);
    title->markAsHeading();
    return title;
}

QWidget* clockBadge(const QString& text) {
    const QColor color = colorScheme().primary;
    return new Row(
        {new Card(
             new Row({new IllustratedIcon(Glyph::clock, 16, color), gap(6),
                      new Text(text, textTheme().labelMedium.withColor(color))}),
             insets(10, 6),
             {.color = withOpacity(color, 0.1), .radius = 20, .border = {withOpacity(color, 0.2)}}),
         spacer()});
}

// Takes off one point at most: "a." becomes "a", "a.." becomes "a.", and an empty text comes back
// unchanged.
QString withoutFinalPoint(QString text) {
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// Takes its arguments by value because a coroutine can go on after its caller has returned: the
// text stays in its frame, and the QPointer turns null if the card is destroyed during the wait.
// The message is then dropped, as it is for a hidden card.
Task<> copySource(QPointer<QWidget> card, QString link) {
    QString outcome = "Ссылка скопирована";
    try {
        co_await platform::service<platform::Clipboard>().setText(link);
    } catch (const Error&) {
        outcome = "Не удалось выполнить действие. Попробуйте другой способ";
    }
    if (card && card->isVisible())
        showSnackBar(card, outcome);
}

} // namespace

// Creates the column here and delegates, because the base class needs it before any member exists
// and m_content must keep the same pointer.
HalfLifeRegimenEditor::HalfLifeRegimenEditor(HalfLifeDraft& draft,
                                             HalfLifeRegimenEditorOptions options)
    : HalfLifeRegimenEditor(draft, std::move(options), new Column({}, {.spacing = 16})) {}

HalfLifeRegimenEditor::HalfLifeRegimenEditor(HalfLifeDraft& draft,
                                             HalfLifeRegimenEditorOptions options, Column* content)
    : SurfaceCard(content), m_draft(draft), m_options(std::move(options)), m_content(content) {
    const QString id = QString::number(draft.id());
    setObjectName("pk_card_" + id);
    // Made here and not in build(), so that rebuilding the other fields does not replace it. The
    // handler stores the text as it comes and leaves checking to the validator; it does not call
    // build(), so typing does not rebuild the card.
    m_dose = new TextField({
        .label = "Разовая доза, мг",
        .text = draft.dose,
        .labelAbove = true,
        .validator = [](const QString& text) { return positiveDecimalError(text); },
        .onChanged =
            [this](const QString& text) {
                m_draft.dose = text;
                changed();
            },
    });
    m_dose->setObjectName("pk_dose_" + id);
    m_dose->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    build();
}

// Rebuilds without calling changed(), so an owner that passes a new count is not called back for
// it. The draft's own weeks stay as they are.
void HalfLifeRegimenEditor::setWeeks(int weeks) {
    m_options.weeks = weeks;
    build();
}

void HalfLifeRegimenEditor::changed() {
    // The callback is copied before the call, so it stays alive while it runs even if it destroys
    // this card.
    if (const auto onChanged = m_options.onChanged)
        onChanged();
}

// Builds one list field: text gives the visible label, key the end of the object name, and set
// writes to the draft. The name contains the current value and so changes with it: start week 3 on
// draft 7 is pk_start_7_3, and after choosing 4 the rebuilt field is pk_start_7_4.
template <typename T>
QWidget* HalfLifeRegimenEditor::option(const QString& name, const QString& label, const T& value,
                                       std::vector<T> options,
                                       std::function<QString(const T&)> text,
                                       std::function<QString(const T&)> key,
                                       std::function<void(const T&)> set) {
    const QPointer<HalfLifeRegimenEditor> self(this);
    auto* field = new OptionField<T>({
        .label = label,
        .value = value,
        .options = std::move(options),
        .optionLabel = text,
        .onChanged =
            [self, set](const T& chosen) {
                // Checked before set runs, because the setters refer to the draft, which is
                // promised to live just as long as the card.
                if (!self)
                    return;
                set(chosen);
                // The draft holds the new value by now, so the rebuilt fields follow it. The owner
                // is told last, once the card matches the draft.
                self->build();
                self->changed();
            },
    });
    field->setObjectName("pk_" + name + "_" + QString::number(m_draft.id()) + "_" + key(value));
    return field;
}

void HalfLifeRegimenEditor::build() {
    // The dose field stays: it may hold the focus and the text being typed.
    m_dose->setParent(nullptr);
    m_content->clear();
    HalfLifeDraft& draft = m_draft;
    const QString id = QString::number(draft.id());
    const bool oral = draft.isOral();

    // The number is padded to two digits: 3 shows as 03, and 12 stays 12.
    auto* heading =
        new Text("Препарат " + QString::number(m_options.number).rightJustified(2, u'0'),
                 textTheme().titleMedium);
    heading->markAsHeading();
    auto* header = new Row({expanded(heading)});
    if (m_options.onRemove) {
        auto* remove =
            new IconButton(Icons::close, "Убрать препарат " + QString::number(m_options.number),
                           m_options.onRemove);
        remove->setObjectName("pk_remove_" + id);
        header->add(remove);
    }
    m_content->add(header);

    const auto same = [](const QString& text) { return text; };
    std::vector<QWidget*> fields{m_dose};
    fields.push_back(option<QString>("compound", "Препарат", draft.compound,
                                     {halfLifeCompounds.begin(), halfLifeCompounds.end()}, same,
                                     same,
                                     [&draft](const QString& chosen) { draft.compound = chosen; }));
    // The form of an oral draft is shown but cannot be chosen, hence a read-only field with the
    // padlock in place of the list.
    if (oral) {
        auto* locked = new TextField({.label = "Форма / эфир",
                                      .text = draft.form(),
                                      .labelAbove = true,
                                      .suffix = new LockIcon});
        locked->editor()->setReadOnly(true);
        locked->setObjectName("pk_locked_form_" + id);
        fields.push_back(locked);
    } else {
        fields.push_back(option<QString>(
            "form", "Форма / эфир", draft.form(), {halfLifeForms.begin(), halfLifeForms.end()},
            same, same, [&draft](const QString& chosen) { draft.setForm(chosen); }));
    }
    // The draft stores a pointer to a table entry, so the choices are addresses within
    // frequencyOptions. The loop has to go by reference: a copy would give the address of a loop
    // variable that is soon gone.
    std::vector<const FrequencyOption*> frequencies;
    for (const FrequencyOption& frequency : frequencyOptions)
        frequencies.push_back(&frequency);
    fields.push_back(option<const FrequencyOption*>(
        "frequency", oral ? "Частота приёма" : "Частота введений", draft.frequency,
        std::move(frequencies), [](const FrequencyOption* const& o) { return o->label; },
        [](const FrequencyOption* const& o) { return o->id; },
        [&draft](const FrequencyOption* const& chosen) { draft.frequency = chosen; }));
    const auto weekLabel = [](const int& week) { return "Неделя " + QString::number(week); };
    const auto weekKey = [](const int& week) { return QString::number(week); };
    // The clamp keeps a negative count from turning into a huge size_t. With 8 weeks the list is 1
    // to 8, with 0 it is empty.
    std::vector<int> starts(size_t(std::max(m_options.weeks, 0)));
    std::iota(starts.begin(), starts.end(), 1);
    fields.push_back(option<int>("start", "С недели", draft.startWeek, starts, weekLabel, weekKey,
                                 [&draft](const int& week) {
                                     draft.startWeek = week;
                                     // Keeps the end from falling before the start: for weeks 2 to
                                     // 4, a start of 6 moves the end to 6, while a start of 3
                                     // leaves it at 4.
                                     draft.endWeek = std::max(draft.endWeek, week);
                                 }));
    // An end before the start cannot be picked: start 3 of 8 weeks offers 3 to 8. A start beyond
    // the plot's weeks leaves the list empty.
    std::vector<int> ends;
    for (int week = draft.startWeek; week <= m_options.weeks; ++week)
        ends.push_back(week);
    fields.push_back(option<int>("end", "По неделю включительно", draft.endWeek, ends, weekLabel,
                                 weekKey, [&draft](const int& week) { draft.endWeek = week; }));
    m_content->add(new FieldGrid(fields));

    if (!oral) {
        m_content->add(new Divider);
        m_content->add(sectionTitle("Место и сторона"));
        std::vector<QWidget*> placement{
            option<InjectionSite>(
                "site", "Место инъекции", draft.site,
                {injectionSites.begin(), injectionSites.end()},
                [](const InjectionSite& site) { return labelOf(site); }, siteName,
                [&draft](const InjectionSite& site) { draft.site = site; }),
            option<InjectionSide>(
                "side", "Сторона", draft.side, {injectionSides.begin(), injectionSides.end()},
                [](const InjectionSide& side) { return labelOf(side); }, sideName,
                [&draft](const InjectionSide& side) { draft.side = side; }),
        };
        // Choosing a side rebuilds the card, so this field comes and goes with alternation. Hiding
        // it here does not reset startOnRight.
        if (draft.side == InjectionSide::alternating)
            placement.push_back(option<bool>(
                "first_side", "Начать чередование", draft.startOnRight, {false, true},
                [](const bool& right) {
                    return right ? QStringLiteral("С правой стороны")
                                 : QStringLiteral("С левой стороны");
                },
                [](const bool& right) {
                    return right ? QStringLiteral("true") : QStringLiteral("false");
                },
                [&draft](const bool& right) { draft.startOnRight = right; }));
        m_content->add(new FieldGrid(placement));
    }

    m_content->add(new Divider);
    m_content->add(halfLifeSection());
}

QWidget* HalfLifeRegimenEditor::halfLifeSection() {
    const HalfLifeDraft& draft = m_draft;
    const QString id = QString::number(draft.id());
    auto* section = new Column({sectionTitle("Период полувыведения")}, {.spacing = 8});
    const HalfLifeReference* reference = draft.reference();
    // A draft without a reference is an expected case, shown as a message. The return also guards
    // the lines below, which dereference the pointer.
    if (!reference) {
        auto* missing = new Text("Для выбранного препарата и формы не задан ПП модели",
                                 textTheme().bodyMedium.withColor(colorScheme().primary));
        missing->setObjectName("pk_no_reference_" + id);
        section->add(missing);
        return section;
    }
    const bool oral = draft.isOral();
    section->add(clockBadge("Базовый ПП модели: " + reference->typical));
    auto* adjusted =
        new Text("ПП модели: " + draft.halfLifeLabel()
                     + (oral ? QStringLiteral(" · приём внутрь")
                             : " · коэффициент " + formatDecimal(halfLifeFactorOf(draft.site))),
                 textTheme().bodyMedium);
    adjusted->setObjectName("pk_adjusted_" + id);
    section->add(adjusted);
    section->add(hint("Заданный диапазон: " + reference->range));
    // These factors are written out as text, while the adjusted line takes its factor from
    // halfLifeFactorOf; a change there has to be repeated here.
    if (!oral)
        section->add(hint("Коэффициенты заданы Велтрамом для сценарного расчёта: ягодичная ×1, "
                          "плечо ×0,90, бедро ×0,95, живот ×1,10 — это допущения модели, а не "
                          "подтверждённые различия всасывания"));
    section->add(hint("Параметры модели Divarivu"));
    section->add(hint(withoutFinalPoint(reference->note)));
    // Fixed text for a half-life of 46 h, not computed from the reference: five halvings take 5 ×
    // 46 = 230 h, 230 / 24 is about 9.6 days, and 0.5 to the fifth power is 3.125 %.
    if (draft.compound == u"Анастрозол")
        section->add(hint("После одной дозы в этой модели: через 46 ч — 50%, 92 ч — 25%, "
                          "138 ч — 12,5%, 184 ч — 6,25%, 230 ч (около 9,6 суток) — 3,125% "
                          "остатка"));
    if (reference->source) {
        auto* link = new QLabel(*reference->source);
        link->setObjectName("pk_source_" + id);
        link->setFont(fontOf(textTheme().bodySmall));
        link->setWordWrap(true);
        // Keeps QLabel from guessing the format and reading characters of the source as markup.
        link->setTextFormat(Qt::PlainText);
        link->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, colorScheme().primary);
        link->setPalette(palette);
        // The handler holds this pointer and its own copy of the source, so a later press does not
        // depend on the locals of this function.
        const QPointer<QWidget> self(this);
        auto* copy =
            new IconButton(Icons::copy, "Копировать источник", [self, source = *reference->source] {
                spawn(copySource(self, source));
            });
        copy->setObjectName("pk_copy_source_" + id);
        section->add(new Row({expanded(link), copy}));
    }
    return section;
}

} // namespace veltram
