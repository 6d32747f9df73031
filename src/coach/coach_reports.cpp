#include "coach/coach_reports.h"

#include "body/body_changes.h"
#include "coach/coach_components.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/confirm_action.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/scrolling_form.h"
#include "widgets/switch_tile.h"
#include "workouts/workout_format.h"

#include <algorithm>

namespace veltram {

using namespace engine;

namespace {

Instant currentTime() {
    return platform::service<platform::Clock>().now();
}

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

QString period(const CoachReport& report) {
    return bodyDates(report.start, report.end);
}

/// An outlined choice: a glyph, a label and an arrow; disabled without an action.
QWidget* selectButton(Glyph glyph, const QString& label, std::function<void()> action,
                      const QString& key) {
    auto* button = new OutlinedButton(new IllustratedIcon(glyph, 19), label + "  ▾", action);
    // The arrow only shows that it opens a choice; the name is the choice.
    button->setAccessibleName(label);
    button->setObjectName(key);
    button->setEnabled(bool(action));
    return button;
}

/// A list to choose one option of, the current one ticked. A room keeps a report for every week,
/// so only the rows near the view are made.
Task<std::optional<QString>> choose(QWidget* context, QString current,
                                    QList<std::pair<QString, QString>> options, QString title) {
    const TypedRoute<QString> dialog = showDialog<QString>(
        context, [current, options, title](const TypedRoute<QString>& route) -> QWidget* {
            auto* rows = new LazyList({}, {.spacing = 2, .estimatedHeight = 40});
            rows->setObjectName("coachChoices");
            rows->setAccessibleName(title);
            rows->setModel({.count = int(options.size()),
                            .row = [current, options, route](int index) -> QWidget* {
                                const auto& [key, label] = options[index];
                                auto* row = new ListTile(
                                    {.title = label,
                                     .trailing = key == current ? AnyIcon(new Icon(
                                                     Icons::check, 20, colorScheme().primary))
                                                                : AnyIcon(),
                                     .onTap = route.closing(key),
                                     .selected = key == current,
                                     .minHeight = 40});
                                row->setObjectName("coachChoice:" + key);
                                return row;
                            },
                            .key = [options](int index) { return options[index].first; },
                            .name = [options](int index) { return options[index].second; }});
            auto* card =
                new Card(new ScrollView(new Column({new Text(title, textTheme().titleLarge), rows},
                                                   {.spacing = 2})),
                         insets(16));
            card->setMaximumWidth(480);
            return card;
        });
    co_return co_await dialog.result();
}

QColor metricColor(ReportMetric metric) {
    if (metric == ReportMetric::weight || metric == ReportMetric::waist)
        return colorScheme().secondary;
    if (metric == ReportMetric::food)
        return colorScheme().tertiary.isValid() ? colorScheme().tertiary : colorScheme().secondary;
    return colorScheme().primary;
}

/// A bar of one week's value against the largest of the four.
QWidget* weekBar(qreal share, const QColor& color) {
    auto* bar = new ShareBar(
        share, {.height = 6, .radius = 3, .track = colorScheme().outlineVariant, .fill = color});
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bar;
}

} // namespace

QWidget* coachReportSummary(const CoachReport& report) {
    auto* column = new Column({}, {.spacing = 10});
    column->setObjectName("coachReportSummary");
    if (report.training) {
        const CoachTraining& t = *report.training;
        const auto tile = [](const QString& label, const QString& value) {
            return new Card(
                new Column(
                    {muted(label), new Text(value, textTheme().titleLarge.withTabularFigures())},
                    {.spacing = 2}),
                insets(10), {.color = colorScheme().surfaceContainer, .radius = 12});
        };
        auto* tiles = new Wrap({tile("Тренировки", workoutNumber(double(t.sessions))),
                                tile("Раб. подходы", workoutNumber(double(t.sets))),
                                tile("Повторы", workoutNumber(double(t.reps))),
                                tile("Тоннаж, кг", workoutNumber(t.kg))},
                               {.spacing = 8, .runSpacing = 8});
        column->add(tiles);
        if (t.sessions == 0)
            column->add(muted("В дневнике нет завершённых тренировок за эту неделю"));
        if (t.missingBodyWeight)
            column->add(muted("Тоннаж неполный. Для части подходов не указан вес тела."));
    }
    if (report.body) {
        QStringList values;
        if (report.body->weightKg)
            values << "Вес " + bodyNumber(*report.body->weightKg) + " кг";
        if (report.body->waistCm)
            values << "Талия " + bodyNumber(*report.body->waistCm) + " см";
        column->add(new Row(
            {new IllustratedIcon(Glyph::tape, 20),
             expanded(new Column({new Text("Последние замеры за неделю", textTheme().titleSmall),
                                  new Text(values.join("   ·   "))}))},
            {.spacing = 10}));
    }
    if (report.food) {
        column->add(new Row(
            {new IllustratedIcon(Glyph::nutrition, 20),
             expanded(new Column({new Text("Питание в среднем за день", textTheme().titleSmall),
                                  new Text(workoutNumber(double(report.food->meanKcal)) + " ккал"),
                                  muted("Завершённые дни с питанием · "
                                        + QString::number(report.food->loggedDays) + " из 7")}))},
            {.spacing = 10}));
    }
    return column;
}

/// The athlete's form of one weekly report: the week and the sections, the preview, and sending.
class CoachReportComposer : public Column {
public:
    CoachReportComposer(CoachRoom room, CoachSend send, bool busy,
                        std::function<void(std::optional<QDate>)> close)
        : m_room(std::move(room)), m_send(std::move(send)), m_pageBusy(busy),
          m_close(std::move(close)) {
        setObjectName("coachReportComposer");
        m_today = currentTime().localDate();
        m_end = m_today;
        m_now = currentTime();
        rebuild();
    }

    void setRoom(const CoachRoom& room) {
        m_room = room;
        rebuild();
    }

    void setBusy(bool busy) {
        m_pageBusy = busy;
        rebuild();
    }

private:
    QDate start() const { return m_end.addDays(-6); }
    bool busy() const { return m_pageBusy || m_reading || m_sending; }
    bool exists() const {
        return std::ranges::any_of(
            m_room.reports, [this](const CoachReport& report) { return report.start == start(); });
    }

    void rebuild() {
        // Controls that asked for this are still running: the old ones go later.
        clear();
        auto* body = new Column({}, {.spacing = 12});
        body->add(
            new Text(m_preview ? "Проверьте отчёт" : "Что включить", textTheme().titleMedium));
        body->add(muted("Тренер · " + m_room.name));
        if (!m_preview) {
            body->add(new Row({selectButton(
                Glyph::calendar, bodyDates(start(), m_end),
                busy() ? std::function<void()>() : [this] { spawn(pickDate()); },
                "coachReportWeek")}));
            body->add(muted("Выберите последний день. Отчёт охватит его и шесть дней до него."));
            for (const ReportSection section :
                 {ReportSection::training, ReportSection::body, ReportSection::food}) {
                auto* box = new SwitchTile(
                    label(section), detailOf(section), m_sections.contains(section),
                    [this, section](bool wanted) {
                        if (wanted)
                            m_sections.insert(section);
                        else
                            m_sections.remove(section);
                        m_message.reset();
                        defer();
                    },
                    true, true);
                box->setObjectName("report-" + enumNameOf(section));
                box->setEnabled(!busy());
                body->add(box);
            }
            body->add(
                muted("В отчёт войдут только итоги из выбранных дневников на этом устройстве. "
                      "Проверьте, что записи ваши."));
            if (m_reading)
                body->add(muted("Подготовка отчёта…"));
        } else {
            body->add(new Text(period(*m_preview), textTheme().titleSmall));
            body->add(coachReportSummary(*m_preview));
            if (m_sections.contains(ReportSection::body) && !m_preview->body)
                body->add(muted("Замеров за эту неделю нет, раздел пропущен"));
            if (m_sections.contains(ReportSection::food) && !m_preview->food)
                body->add(muted("Нет завершённых дней с записью калорий, питание пропущено"));
            if (exists())
                body->add(new Text("Отчёт за эту неделю уже есть. Его можно заменить.",
                                   textTheme().bodyMedium.withColor(colorScheme().primary)));
            body->add(muted("Тренер получит только показанные итоги за эти 7 дней. Следующий "
                            "отчёт вы отправите сами."));
        }
        if (m_message) {
            auto* message =
                new Text(*m_message, textTheme().bodyMedium.withColor(colorScheme().error));
            message->setObjectName("coachReportMessage");
            body->add(message);
            announce(message);
        }
        FilledButton* main = nullptr;
        if (!m_preview) {
            main = new FilledButton("Посмотреть отчёт", [this] { spawn(read()); });
            main->setObjectName("previewCoachReport");
        } else {
            main = new FilledButton(exists() ? "Заменить отчёт" : "Отправить тренеру",
                                    [this] { spawn(share()); });
            main->setObjectName("sendCoachReport");
        }
        main->setEnabled(!busy() && !m_sections.isEmpty());
        auto* actions = new Wrap({main}, {.spacing = 8, .runSpacing = 8});
        if (m_preview) {
            auto* change = new TextButton("Изменить", [this] {
                m_preview.reset();
                m_message.reset();
                defer();
            });
            change->setObjectName("changeCoachReport");
            change->setEnabled(!busy());
            actions->add(change);
        }
        auto* cancel = new TextButton("Отмена", [this] { m_close(std::nullopt); });
        cancel->setObjectName("cancelCoachReport");
        cancel->setEnabled(!busy());
        actions->add(cancel);
        body->add(actions);
        add(new SurfaceCard(body));
    }

    void defer() {
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    }

    static QString enumNameOf(ReportSection section) {
        switch (section) {
        case ReportSection::training:
            return "training";
        case ReportSection::body:
            return "body";
        case ReportSection::food:
            return "food";
        }
        return {};
    }

    Task<> pickDate() {
        CalendarDayOptions options{.title = "Последний день отчёта",
                                   .initial = m_end,
                                   .last = m_today,
                                   .calendarKey = "coachReportCalendar",
                                   .chooseKey = "coachReportCalendarChoose"};
        const std::optional<QDate> chosen =
            co_await guarded(this, pickCalendarDay(this, std::move(options)));
        if (!chosen || busy())
            co_return;
        m_end = *chosen;
        m_message.reset();
        rebuild();
    }

    Task<> read() {
        if (busy() || m_sections.isEmpty())
            co_return;
        if (!exists() && m_room.reports.size() >= CoachReports::reportLimit) {
            m_message = "Уже есть 104 отчёта. Удалите старый или обновите одну из недель.";
            rebuild();
            co_return;
        }
        m_reading = true;
        m_message.reset();
        rebuild();
        const CoachJournalSession session = coachJournalSession(this);
        try {
            const Task<bool> preparing = prepareCoachJournals(this);
            const bool prepared = co_await guarded(this, preparing);
            if (prepared && coachJournalSession(this) == session) {
                const Task<CoachReport> previewing =
                    CoachReportSource().preview(m_end, m_now, m_sections);
                const CoachReport report = co_await guarded(this, previewing);
                if (coachJournalSession(this) == session) {
                    if (!report.training && !report.body && !report.food) {
                        m_message =
                            "За эту неделю нет данных. Проверьте даты и выбранные показатели.";
                    } else {
                        m_preview = report;
                        m_session = session;
                    }
                }
            }
        } catch (const Error&) {
            m_message = "Не удалось прочитать все записи. Повторите попытку или выберите другие "
                        "показатели.";
        }
        m_reading = false;
        rebuild();
        if (m_preview)
            scrollIntoView(this, 0.05, 200);
    }

    Task<> share() {
        const qint64 revision = m_room.revision;
        if (busy() || !m_preview || coachJournalSession(this) != m_session)
            co_return;
        const CoachReport preview = *m_preview;
        if (exists()) {
            const Task<bool> asking = confirmAction(
                this, {.title = "Заменить отчёт?",
                       .text = "У тренера уже есть отчёт за " + period(preview)
                               + ". После замены в нём останутся только выбранные сейчас "
                                 "показатели.",
                       .action = "Заменить",
                       .confirmKey = "confirmCoachReport"});
            const bool confirmed = co_await guarded(this, asking);
            if (!confirmed || busy() || !m_preview || m_preview->toJson() != preview.toJson()
                || coachJournalSession(this) != m_session)
                co_return;
            if (m_room.revision != revision) {
                m_message = "Данные изменились. Проверьте неделю ещё раз.";
                rebuild();
                co_return;
            }
        }
        m_sending = true;
        m_message.reset();
        rebuild();
        Json payload = Json::object();
        payload["report"] = preview.toJson();
        std::exception_ptr failure;
        bool sent = false;
        try {
            const Task<bool> sending = m_send("report", payload);
            sent = co_await guarded(this, sending);
        } catch (...) {
            // Whatever the failure, a cancellation too, the button comes back before it goes on.
            failure = std::current_exception();
        }
        m_sending = false;
        rebuild();
        if (sent)
            m_close(preview.start);
        if (failure)
            std::rethrow_exception(failure);
    }

    CoachRoom m_room;
    CoachSend m_send;
    bool m_pageBusy;
    std::function<void(std::optional<QDate>)> m_close;
    QDate m_today;
    QDate m_end;
    Instant m_now;
    QSet<ReportSection> m_sections;
    std::optional<CoachReport> m_preview;
    CoachJournalSession m_session;
    std::optional<QString> m_message;
    bool m_reading = false;
    bool m_sending = false;
};

CoachReports::CoachReports(const CoachRoom& room, CoachSend send, bool busy)
    : m_room(room), m_send(std::move(send)), m_busy(busy) {
    setObjectName("coachReports");
    rebuild();
}

void CoachReports::setRoom(const CoachRoom& room) {
    if (room.id != m_room.id || room.role != m_room.role) {
        m_composing = false;
        m_week.reset();
        m_metric.reset();
    }
    m_room = room;
    if (m_composing && m_composer) {
        m_composer->setRoom(room);
        return;
    }
    rebuild();
}

void CoachReports::setBusy(bool busy) {
    m_busy = busy;
    if (m_composing && m_composer) {
        m_composer->setBusy(busy);
        return;
    }
    rebuild();
}

void CoachReports::compose() {
    if (m_room.role == CoachRole::coach)
        return;
    m_composing = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void CoachReports::closeComposer(std::optional<QDate> sent) {
    m_composing = false;
    if (sent)
        m_week = coachDate(*sent);
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void CoachReports::rebuild() {
    clear();
    m_composer = nullptr;
    QList<CoachReport> reports = m_room.reports;
    std::ranges::sort(reports,
                      [](const CoachReport& a, const CoachReport& b) { return a.start > b.start; });
    const bool athlete = m_room.role != CoachRole::coach;
    if (m_composing && athlete) {
        auto* composer = new CoachReportComposer(
            m_room, m_send, m_busy, [this](std::optional<QDate> sent) { closeComposer(sent); });
        m_composer = composer;
        add(composer);
        return;
    }
    const CoachReport* selected = reports.isEmpty() ? nullptr : &reports.first();
    for (const CoachReport& report : reports)
        if (m_week && coachDate(report.start) == *m_week)
            selected = &report;
    if (athlete || reports.isEmpty()) {
        auto* intro = new Column(
            {new Text(athlete ? "Неделя тренеру" : "Отчётов пока нет", textTheme().titleMedium),
             muted(athlete ? "Выберите 7 дней и решите, какие итоги показать "
                             "тренеру. Личные дневники останутся у вас."
                           : "Здесь появятся итоги за 7 дней, когда " + m_room.name
                                 + " отправит первый отчёт. Спортсмен сам "
                                   "выбирает показатели.")},
            {.spacing = 8});
        if (athlete) {
            auto* prepare = new FilledButton("Подготовить отчёт", [this] { compose(); });
            prepare->setObjectName("newCoachReport");
            prepare->setEnabled(!m_busy);
            intro->add(new Row({prepare}));
        }
        add(new SurfaceCard(intro));
    }
    if (!selected)
        return;
    add(reportCard(*selected));
    if (reports.size() < 2)
        add(muted("После второго отчёта здесь появится сравнение по неделям"));
    else
        add(dynamics(reports, *selected));
}

QWidget* CoachReports::reportCard(const CoachReport& report) {
    auto* body = new Column({}, {.spacing = 12});
    if (m_room.reports.size() == 1) {
        body->add(new Text(period(report), textTheme().titleMedium));
    } else {
        QList<CoachReport> reports = m_room.reports;
        body->add(new Row({selectButton(
            Glyph::calendar, period(report), [this, reports] { spawn(chooseWeek(reports)); },
            "coachReportWeeks")}));
    }
    body->add(coachReportSummary(report));
    if (m_room.role != CoachRole::coach) {
        auto* remove =
            new TextButton("Удалить отчёт", [this, report] { spawn(this->remove(report)); });
        remove->setObjectName("deleteCoachReport");
        remove->setEnabled(!m_busy);
        body->add(new Row({remove}));
    }
    auto* card = new SurfaceCard(body);
    card->setObjectName("coachReportCard");
    return card;
}

Task<> CoachReports::chooseWeek(QList<CoachReport> reports) {
    std::ranges::sort(reports,
                      [](const CoachReport& a, const CoachReport& b) { return a.start > b.start; });
    QList<std::pair<QString, QString>> options;
    for (const CoachReport& report : reports)
        options.push_back({coachDate(report.start), period(report)});
    const QString room = m_room.id;
    const QString current = m_week.value_or(options.isEmpty() ? QString() : options.first().first);
    const Task<std::optional<QString>> choosing =
        choose(this, current, options, "Отчёты по неделям");
    const std::optional<QString> chosen = co_await guarded(this, choosing);
    if (chosen && m_room.id == room) {
        m_week = *chosen;
        rebuild();
    }
}

Task<> CoachReports::chooseMetric(QList<ReportMetric> metrics, ReportMetric shown) {
    QList<std::pair<QString, QString>> options;
    for (const ReportMetric metric : metrics)
        options.push_back({QString::number(int(metric)), label(metric)});
    const Task<std::optional<QString>> choosing =
        choose(this, QString::number(int(shown)), options, "Показатель");
    const std::optional<QString> chosen = co_await guarded(this, choosing);
    if (chosen) {
        m_metric = ReportMetric(chosen->toInt());
        rebuild();
    }
}

QWidget* CoachReports::dynamics(const QList<CoachReport>& reports, const CoachReport& selected) {
    const ReportTrend trend(reports, selected);
    const QList<ReportMetric> metrics = trend.metrics();
    auto* body = new Column({}, {.spacing = 10});
    body->setObjectName("coachReportDynamics");
    if (metrics.isEmpty())
        return body;
    const ReportMetric shown =
        m_metric && metrics.contains(*m_metric) ? *m_metric : metrics.first();
    body->add(new Text("Динамика за 4 недели", textTheme().titleMedium));
    if (metrics.size() == 1)
        body->add(new Text(label(shown), textTheme().titleSmall));
    else
        body->add(new Row({selectButton(
            Glyph::chart, label(shown),
            [this, metrics, shown] { spawn(chooseMetric(metrics, shown)); },
            "coachReportMetric")}));
    const QColor color = metricColor(shown);
    if (const std::optional<double> delta = trend.delta(shown)) {
        auto* change =
            new Text(*delta == 0 ? QString("Без изменений за неделю")
                                 : bodySigned(*delta) + unit(shown) + " к прошлой неделе",
                     textTheme().bodyMedium.withColor(color));
        change->setObjectName("coachReportDelta");
        body->add(change);
    }
    double largest = 1;
    for (const auto& report : trend.reports())
        if (const auto value = valueOf(shown, report))
            largest = std::max(largest, *value);
    for (qsizetype i = 0; i < trend.weeks().size(); ++i) {
        const QDate week = trend.weeks()[i];
        const std::optional<CoachReport>& report = trend.reports()[i];
        const std::optional<double> value = valueOf(shown, report);
        QString text = !report  ? QString("Нет отчёта")
                       : !value ? QString("Нет данных")
                                : workoutNumber(*value) + unit(shown);
        if (value && shown == ReportMetric::food)
            text += " · " + QString::number(report->food->loggedDays) + "/7 дн.";
        if (value && shown == ReportMetric::kg && report->training->missingBodyWeight)
            text += " · неполный";
        auto* row =
            new Column({new Row({expanded(muted(bodyDates(week, week.addDays(6)))),
                                 new Text(text, textTheme().bodyMedium.withTabularFigures())})},
                       {.spacing = 4});
        if (value) {
            QColor bar = color;
            if (i != trend.weeks().size() - 1)
                bar.setAlphaF(0.58);
            row->add(weekBar(std::clamp(*value / largest, 0.0, 1.0), bar));
        }
        body->add(row);
    }
    body->add(muted("Сравниваются только отчёты за указанные даты. Пропуски не считаются нулями."));
    return new SurfaceCard(body);
}

Task<> CoachReports::remove(CoachReport report) {
    const QString room = m_room.id;
    const qint64 revision = m_room.revision;
    const Task<bool> asking = confirmAction(
        this, {.title = "Удалить отчёт?",
               .text = "Итоги за " + period(report)
                       + " исчезнут у вас и у тренера. Записи в дневниках сохранятся.",
               .action = "Удалить",
               .confirmKey = "confirmCoachReport",
               .destructive = true});
    const bool confirmed = co_await guarded(this, asking);
    if (!confirmed || m_busy || m_room.id != room || m_room.revision != revision
        || m_room.role == CoachRole::coach)
        co_return;
    Json payload = Json::object();
    payload["start"] = coachDate(report.start);
    const Task<bool> sending = m_send("removeReport", payload);
    co_await sending;
}

} // namespace veltram
