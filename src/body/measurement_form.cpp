// The entry form of the measurements screen: its fields, their checks, the body-fat modes and
// the figure that follows the input.

#include "body/measurement_backup.h"
#include "body/measurement_silhouette.h"
#include "body/measurements_screen.h"
#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "platform/clock.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <charconv>

namespace veltram {
namespace {

using namespace engine;

constexpr BodyMetric required[] = {BodyMetric::weight, BodyMetric::height};
constexpr BodyMetric optional[] = {BodyMetric::waist, BodyMetric::chest, BodyMetric::hips,
                                   BodyMetric::biceps, BodyMetric::thigh};

/// The publication of the RFM formula, found by its title.
const QString rfmSource = "https://pubmed.ncbi.nlm.nih.gov/"
                          "?term=Relative+fat+mass+%28RFM%29+as+a+new+estimator+of+whole-body+"
                          "fat+percentage";

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

/// Fields in two columns (available width − 12) / 2 wide once the width reaches `breakAt` times
/// the text factor, else in one; 12 apart across and 14 down.
class MetricGrid : public Box {
public:
    MetricGrid(std::vector<QWidget*> fields, int breakAt) : m_breakAt(breakAt) {
        for (QWidget* field : fields) {
            adopt(field);
            m_fields.push_back(field);
        }
    }

protected:
    int naturalWidth() const override { return 2 * 220 + 12; }
    int arrange(const LayoutPass& pass) const override {
        const int width = pass.width();
        const int columns = width >= m_breakAt * textScaler().factor() ? 2 : 1;
        const int cell = columns == 2 ? (width - 12) / 2 : width;
        int top = 0;
        for (std::size_t i = 0; i < m_fields.size(); i += columns) {
            int rowHeight = 0;
            for (int k = 0; k < columns && i + k < m_fields.size(); ++k)
                rowHeight = std::max(rowHeight, heightOf(m_fields[i + k], cell));
            for (int k = 0; k < columns && i + k < m_fields.size(); ++k)
                pass.place(m_fields[i + k], QRect(k * (cell + 12), top, cell, rowHeight));
            top += rowHeight + 14;
        }
        return m_fields.empty() ? 0 : top - 14;
    }

private:
    std::vector<QWidget*> m_fields;
    int m_breakAt;
};

/// A check box before its text.
class CheckRow : public Tappable {
public:
    CheckRow(const QString& text, std::function<void()> onTap) : Tappable(std::move(onTap)) {
        setAccessibleRole(this, QAccessible::CheckBox);
        setAccessibleName(text);
        auto* box = new Box16(this);
        setContent(new Row({box, expanded(new Text(text))}, {.spacing = 10, .padding = insets(4)}));
    }

    bool value() const { return m_value; }
    void setValue(bool value) {
        m_value = value;
        setSelected(value);
        update();
        for (QWidget* child : findChildren<QWidget*>())
            child->update();
    }

private:
    class Box16 : public QWidget {
    public:
        explicit Box16(const CheckRow* row) : m_row(row) { setFixedSize(20, 20); }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QColor primary = colorScheme().primary;
            const QRectF box(1, 1, 18, 18);
            if (m_row->value()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(primary);
                painter.drawRoundedRect(box, 3, 3);
                painter.setPen(QPen(colorScheme().onPrimary, 2));
                painter.drawPolyline(QPolygonF({{5, 10}, {8.5, 13.5}, {15, 6.5}}));
            } else {
                painter.setPen(QPen(colorScheme().onSurfaceVariant, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box, 3, 3);
            }
        }

    private:
        const CheckRow* m_row;
    };

    bool m_value = false;
};

/// The shortest text that reads back as the same double, with a decimal comma and always a
/// fraction: 80,0 and 80,5.
QString formValue(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer))
                                        : QString::number(value);
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text.replace('.', ',');
}

QString fatModeLabel(MeasurementFatMode mode) {
    switch (mode) {
    case MeasurementFatMode::manual:
        return "Указать своё значение";
    case MeasurementFatMode::rfm:
        return "Оценить по талии";
    case MeasurementFatMode::savedEstimate:
        return "Оставить сохранённую оценку";
    }
    return {};
}

} // namespace

std::optional<double> MeasurementsScreen::metricValue(BodyMetric metric) const {
    const auto found = m_fields.find(metric);
    if (found == m_fields.end())
        return std::nullopt;
    const std::optional<double> value = parsePositiveDecimal(found->second->text());
    return value && accepts(metric, *value) ? value : std::nullopt;
}

BodyValues MeasurementsScreen::values() const {
    BodyValues result;
    for (const BodyMetric metric :
         {BodyMetric::weight, BodyMetric::height, BodyMetric::waist, BodyMetric::chest,
          BodyMetric::hips, BodyMetric::biceps, BodyMetric::thigh})
        if (const std::optional<double> value = metricValue(metric))
            result.set(metric, *value);
    return result;
}

std::optional<double> MeasurementsScreen::bodyFat() const {
    switch (m_fatMode) {
    case MeasurementFatMode::manual: {
        const std::optional<double> value = parsePositiveDecimal(m_fatField->text());
        return value && validBodyFat(*value) ? value : std::nullopt;
    }
    case MeasurementFatMode::rfm: {
        const std::optional<double> height = metricValue(BodyMetric::height);
        const std::optional<double> waist = metricValue(BodyMetric::waist);
        if (!m_adult || !height || !waist || !m_sex)
            return std::nullopt;
        return estimateRelativeFatMass(m_sex, *height, *waist);
    }
    case MeasurementFatMode::savedEstimate:
        if (!m_editing)
            return std::nullopt;
        if (metricValue(BodyMetric::height) != m_editing->values().value(BodyMetric::height)
            || metricValue(BodyMetric::waist) != m_editing->values().value(BodyMetric::waist)
            || m_sex != m_editing->sex())
            return std::nullopt;
        return m_editing->bodyFat();
    }
    return std::nullopt;
}

std::optional<BodyFatMethod> MeasurementsScreen::bodyFatMethod() const {
    if (!bodyFat())
        return std::nullopt;
    return m_fatMode == MeasurementFatMode::manual ? BodyFatMethod::entered : BodyFatMethod::rfm;
}

bool MeasurementsScreen::detailsOpen() const {
    return m_details->isVisibleTo(m_form);
}

QWidget* MeasurementsScreen::metricField(BodyMetric metric) {
    const bool needed = metric == BodyMetric::weight || metric == BodyMetric::height;
    auto* field = new TextField({
        .label = label(metric) + ", " + unit(metric),
        .validator =
            [this, metric, needed](const QString& text) {
                const QString trimmed = text.trimmed();
                if (!trimmed.isEmpty() && !metricValue(metric))
                    return "От " + QString::number(minimum(metric)) + " до "
                           + QString::number(maximum(metric)) + " " + unit(metric);
                if (trimmed.isEmpty() && needed)
                    return QString("Заполните поле");
                return QString();
            },
        .onChanged =
            [this, metric](const QString&) {
                m_fields[metric]->validate();
                formChanged();
            },
        .onSubmitted = [this] { spawn(save()); },
    });
    field->setObjectName("measurement-field-" + enumName(metric));
    field->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_fields[metric] = field;
    return field;
}

QWidget* MeasurementsScreen::buildForm() {
    m_formTitle = new Text({}, textTheme().titleMedium);
    m_formTitle->markAsHeading();
    m_dateButton = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), {},
                                      [this] { spawn(chooseDate()); });
    m_dateButton->setObjectName("measurement-date");
    m_hint = new Text({}, noteStyle());

    std::vector<QWidget*> requiredFields;
    for (const BodyMetric metric : required)
        requiredFields.push_back(metricField(metric));
    std::vector<QWidget*> optionalFields;
    for (const BodyMetric metric : optional)
        optionalFields.push_back(metricField(metric));

    m_detailsTitle = new Text({}, textTheme().titleSmall);
    auto* chevron = new Icon(Icons::chevronDown);
    m_detailsHeader = new Tappable([this] { setDetailsOpen(!detailsOpen()); });
    m_detailsHeader->setObjectName("measurement-details");
    m_detailsHeader->setAccessibleName("Обхваты и процент жира");
    m_detailsHeader->setContent(
        new Row({expanded(new Column({m_detailsTitle, new Text("По желанию", noteStyle())},
                                     {.spacing = 2})),
                 chevron},
                {.spacing = 8, .padding = insets(4, 8)}));
    m_sexHolder = new Column;
    auto* details = new Column({new MetricGrid(optionalFields, 308), m_sexHolder, buildFatFields()},
                               {.spacing = 16, .padding = QMargins(0, 8, 0, 4)});
    m_details = details;
    m_details->setVisible(false);

    auto* failure = new Text("Журнал недоступен. Новый замер пока нельзя сохранить",
                             textTheme().bodyMedium.withColor(colorScheme().error));
    m_retry =
        new TextButton(Icons::refresh, "Повторить загрузку журнала", [this] { spawn(load()); });
    m_retry->setObjectName("measurement-retry-form");
    m_loadFailure = new Column({failure, new Row({m_retry})}, {.spacing = 6});

    m_save = new FilledButton(Icons::check, {}, [this] { spawn(save()); });
    m_save->setObjectName("measurement-save");
    m_shareDraft = new OutlinedButton(Icons::share, "Поделиться замером", [this] { shareDraft(); });
    m_shareDraft->setObjectName("measurement-share-draft");
    m_cancelEdit = new TextButton("Отменить редактирование", [this] { fillForm(std::nullopt); });
    m_cancelEdit->setObjectName("measurement-cancel-edit");

    auto* column = new Column(
        {new Wrap(
             {m_formTitle, m_dateButton},
             {.spacing = 12, .justify = Align::start, .align = Align::center, .runSpacing = 8}),
         m_hint, new MetricGrid(requiredFields, 270), new Divider, m_detailsHeader, m_details,
         m_loadFailure,
         new Wrap({m_save, m_shareDraft, m_cancelEdit}, {.spacing = 8, .runSpacing = 8})},
        {.spacing = 14});
    auto* card = new SurfaceCard(column);
    card->setObjectName("measurement-form");
    m_form = card;
    return card;
}

QWidget* MeasurementsScreen::buildFatFields() {
    m_fatModeHolder = new Column;
    m_fatField = new TextField({
        .label = "Жир, %",
        .helper = "Необязательное поле",
        .validator =
            [this](const QString& text) {
                return !text.trimmed().isEmpty() && m_fatMode == MeasurementFatMode::manual
                               && !bodyFat()
                           ? QString("Введите число больше 0 и меньше 100")
                           : QString();
            },
        .onChanged =
            [this](const QString&) {
                m_fatField->validate();
                formChanged();
            },
    });
    m_fatField->setObjectName("measurement-field-fat");
    m_fatField->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* savedText = new Text({}, textTheme().bodyMedium);
    savedText->setObjectName("measurement-saved-estimate");
    m_savedEstimate = new Column({savedText});

    m_adultBox = new CheckRow("Мне 20 лет или больше", [this] { setAdult(!m_adult); });
    m_adultBox->setObjectName("measurement-adult");
    m_rfmResult = new Text({}, textTheme().titleMedium);
    m_rfmResult->setObjectName("measurement-rfm-result");
    m_rfmMissing = new Text("Замер можно сохранить без оценки жира", noteStyle());
    m_rfmMissing->setObjectName("measurement-rfm-missing");
    auto* source = new TextButton(Icons::openInNew, "Метод RFM · Вулкотт и Бергман, 2018",
                                  [this] { spawn(openExternal(this, rfmSource)); });
    source->setObjectName("measurement-rfm-source");
    m_rfm = new Column(
        {m_adultBox, m_rfmResult,
         new Text("Талию измеряют на уровне верхнего края тазовой кости. Формула даёт "
                  "приблизительную оценку для взрослых вне беременности. У людей с низким "
                  "процентом жира точность ниже.",
                  noteStyle()),
         m_rfmMissing, new Row({source})},
        {.spacing = 8});
    return new Column({m_fatModeHolder, m_fatField, m_savedEstimate, m_rfm}, {.spacing = 12});
}

void MeasurementsScreen::rebuildFatMode() {
    m_fatModeHolder->clear();
    std::vector<MeasurementFatMode> modes = {MeasurementFatMode::manual, MeasurementFatMode::rfm};
    if (m_editing && m_editing->bodyFatMethod() == BodyFatMethod::rfm)
        modes.push_back(MeasurementFatMode::savedEstimate);
    auto* field = new OptionField<MeasurementFatMode>({
        .label = "Процент жира",
        .value = m_fatMode,
        .options = modes,
        .optionLabel = fatModeLabel,
        .onChanged = [this](const MeasurementFatMode& mode) { setFatMode(mode); },
        .validator =
            [this](const std::optional<MeasurementFatMode>& mode) {
                return mode == MeasurementFatMode::savedEstimate && !bodyFat()
                           ? QString("Данные для оценки изменились. Выберите другой способ")
                           : QString();
            },
    });
    field->setObjectName("measurement-fat-mode");
    m_fatModeField = field;
    m_fatModeHolder->add(field);

    m_sexHolder->clear();
    auto* sex = new OptionField<RfmSex>({
        .label = "Пол для схемы и оценки жира",
        .value = m_sex,
        .options = {RfmSex::male, RfmSex::female},
        .optionLabel =
            [](const RfmSex& sex) {
                return sex == RfmSex::male ? QString("Мужской") : QString("Женский");
            },
        .onChanged = [this](const RfmSex& sex) { setSex(sex); },
    });
    sex->setObjectName("measurement-sex");
    m_sexHolder->add(sex);
}

void MeasurementsScreen::setDetailsOpen(bool open) {
    m_details->setVisible(open);
}

void MeasurementsScreen::setFatMode(MeasurementFatMode mode) {
    m_fatMode = mode;
    formChanged();
    if (m_fatModeField)
        m_fatModeField->validate();
}

void MeasurementsScreen::setSex(std::optional<RfmSex> sex) {
    m_sex = sex;
    // The choice shows the sex however it was set.
    rebuildFatMode();
    formChanged();
}

void MeasurementsScreen::setAdult(bool adult) {
    m_adult = adult;
    formChanged();
}

void MeasurementsScreen::formChanged() {
    refreshForm();
    refreshFigure();
}

void MeasurementsScreen::refreshForm() {
    const bool compact = window() && window()->width() < textScaler().scale(240);
    m_formTitle->setText(m_editing ? "Редактирование замера" : "Новый замер");
    m_formTitle->setVisible(!compact || m_editing);
    const QString day = measurementDateLabel(m_date);
    m_dateButton->setLabel(compact ? day : "Дата · " + day);
    m_dateButton->setAccessibleName("Дата замера " + day);
    m_hint->setText(compact ? "Вес и рост обязательны" : "Для записи достаточно веса и роста");
    m_detailsTitle->setText(compact ? "Ещё замеры" : "Обхваты и процент жира");

    const std::optional<double> fat = bodyFat();
    m_fatField->setVisible(m_fatMode == MeasurementFatMode::manual);
    m_savedEstimate->setVisible(m_fatMode == MeasurementFatMode::savedEstimate);
    if (auto* saved = m_savedEstimate->findChild<Text*>("measurement-saved-estimate"))
        saved->setText(fat ? "Сохранённая оценка RFM ≈ " + formatDecimal(*fat) + "%"
                           : QString("Чтобы обновить оценку, выберите «Оценить по талии»"));
    m_rfm->setVisible(m_fatMode == MeasurementFatMode::rfm);
    static_cast<CheckRow*>(m_adultBox)->setValue(m_adult);
    m_rfmResult->setText(fat ? "Оценка RFM ≈ " + formatFixed(*fat, 1) + "%"
                             : QString("Для оценки укажите рост и талию, пол и возраст 20+"));
    m_rfmResult->setTextStyle(fat ? textTheme().titleMedium.withColor(colorScheme().primary)
                                  : textTheme().bodyMedium);
    m_rfmMissing->setVisible(!fat);

    m_loadFailure->setVisible(m_loadFailed);
    m_retry->setEnabled(!m_loading);
    m_save->setLabel(m_editing ? "Сохранить изменения" : "Сохранить замер");
    m_save->setEnabled(!m_loading && !m_saving && !m_loadFailed);
    m_shareDraft->setVisible(metricValue(BodyMetric::weight) && metricValue(BodyMetric::height));
    m_shareDraft->setEnabled(!m_saving);
    m_cancelEdit->setVisible(m_editing.has_value());
    m_cancelEdit->setEnabled(!m_saving);
    if (m_analytics)
        m_analytics->setEnabled(!m_saving);
}

void MeasurementsScreen::refreshFigure() {
    m_figure->clear();
    m_figure->add(new MeasurementSilhouette({
        .values = values(),
        .sex = m_sex,
        .onSexSelected = [this](RfmSex sex) { setSex(sex); },
        .bodyFat = bodyFat(),
        .bodyFatMethod = bodyFatMethod(),
    }));
}

bool MeasurementsScreen::validateForm() {
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    std::vector<FormField*> fields;
    for (const BodyMetric metric : required)
        fields.push_back(m_fields[metric]);
    for (const BodyMetric metric : optional)
        fields.push_back(m_fields[metric]);
    if (m_fatModeField)
        fields.push_back(m_fatModeField);
    if (m_fatMode == MeasurementFatMode::manual)
        fields.push_back(m_fatField);
    QPointer<FormField> first;
    for (FormField* field : fields)
        if (!field->validate() && !first)
            first = field;
    if (!first)
        return true;
    if (m_details->isAncestorOf(first) && !detailsOpen())
        setDetailsOpen(true);
    afterNextFrame(this, [first] {
        if (first)
            scrollIntoView(first, 0.1, 250);
    });
    return false;
}

void MeasurementsScreen::fillForm(const std::optional<BodyMeasurement>& record) {
    for (FormField* field : m_form->findChildren<FormField*>())
        field->setErrorText({});
    m_editing = record;
    m_date = record ? record->date() : civil(platform::now());
    for (const auto& [metric, field] : m_fields) {
        const std::optional<double> value = record ? record->values().value(metric) : std::nullopt;
        field->setText(value ? formValue(*value) : QString());
    }
    m_fatField->setText(record && record->bodyFatMethod() == BodyFatMethod::entered
                                && record->bodyFat()
                            ? formValue(*record->bodyFat())
                            : QString());
    m_fatMode = record && record->bodyFatMethod() == BodyFatMethod::rfm
                    ? MeasurementFatMode::savedEstimate
                    : MeasurementFatMode::manual;
    if (record)
        m_sex = record->sex();
    else
        m_sex = m_records.isEmpty() ? std::nullopt : m_records.front().sex();
    m_adult = false;
    rebuildFatMode();
    if (!record) {
        setDetailsOpen(false);
    } else {
        bool more = record->bodyFat().has_value();
        for (const auto& [metric, value] : record->values())
            more = more || (metric != BodyMetric::weight && metric != BodyMetric::height);
        if (more)
            setDetailsOpen(true);
        QPointer<QWidget> form = m_form;
        afterNextFrame(this, [form] {
            if (form)
                scrollIntoView(form, 0.1, 250);
        });
    }
    formChanged();
}

Task<> MeasurementsScreen::chooseDate() {
    const QDate selected = m_date;
    const QDate last = civil(platform::now());
    CalendarDayOptions options{.title = "Дата замера",
                               .initial = selected,
                               .last = last,
                               .calendarKey = "measurement-date-picker",
                               .chooseKey = "measurement-date-choose"};
    const std::optional<QDate> chosen =
        co_await guarded(this, pickCalendarDay(this, std::move(options)));
    if (chosen) {
        m_date = *chosen;
        refreshForm();
    }
}

void MeasurementsScreen::shareDraft() {
    if (!validateForm())
        return;
    const MeasurementInput draft{.values = values(),
                                 .date = m_date,
                                 .bodyFat = bodyFat(),
                                 .bodyFatMethod = bodyFatMethod(),
                                 .sex = m_sex};
    spawn(showPersonalDataShare(this, {measurementShareText(draft)}, "Замер тела"));
}

} // namespace veltram
