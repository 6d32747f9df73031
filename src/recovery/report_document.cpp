#include "recovery/report_document.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"

#include <cmath>

namespace veltram {
namespace {

constexpr quint32 ink = 0xFF16212C;
constexpr quint32 secondary = 0xFF4A5E70;
constexpr quint32 orange = 0xFFFF9148;
constexpr quint32 mist = 0xFFC6D1DA;
constexpr quint32 white = 0xFFFFFFFF;
constexpr quint32 stripe = 0xFFF3F6F7;
constexpr quint32 rule = 0xFFE4EAEE;
constexpr quint32 warm = 0xFFC95418;
constexpr quint32 teal = 0xFF12786E;

constexpr double left = 36;
constexpr double contentWidth = ReportPage::width - 72;
constexpr double right = contentWidth + 36;
constexpr double rowsEnd = 774;

double meanOf(const QList<double>& values) {
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / double(values.size());
}

QString sleepCell(int minutes) {
    const int rest = minutes % 60;
    return QString::number(minutes / 60) + ":" + (rest < 10 ? "0" : "") + QString::number(rest);
}

using Cell = std::function<QString(const ReportDay&)>;

struct Column {
    QString title;
    Cell cell;
};

/// Which pages a layout draws. It places every page either way, since a page's place never
/// depends on how wide a text is, so that both know how many there are.
enum class Drawn { firstPage, laterPages };

class Layout {
public:
    Layout(ReportPaper& paper, const AthleteReportData& data, Drawn drawn)
        : m_paper(paper), m_data(data), m_drawn(drawn) {}

    void build() {
        newPage();
        printLabel("Итоги периода", ink, left, m_y + 23, 24, true);
        printLabel(m_data.coverage(), secondary, right, m_y + 21, 11, true, true);
        m_y += 42;
        for (const ReportPart part : m_data.parts())
            summary(part);
        if (!m_data.missing().isEmpty()) {
            QStringList titles;
            for (const ReportPart part : m_data.missing())
                titles.append(title(part).toLower());
            printLabel("Без записей · " + titles.join(", "), secondary, left, m_y + 7, 10, false,
                       false, contentWidth);
            m_y += 24;
        }
        if (std::any_of(m_data.parts().begin(), m_data.parts().end(),
                        [](ReportPart part) { return part != ReportPart::body; }))
            diary();
        if (!m_data.bodyRows().isEmpty())
            measurements();
        const auto& pages = m_paper.pages();
        const QString count = QString::number(pages.size());
        for (std::size_t index = 0; index < pages.size(); ++index) {
            if (!drawn(index))
                continue;
            ReportPage& page = *pages[index];
            page.box(rule, left, 786, contentWidth, 0.8);
            page.label("Личные данные   /   Велтрам", secondary, left, 807, 9.5, true);
            page.label("Страница " + QString::number(index + 1) + " из " + count, secondary, right,
                       807, 9.5, false, true);
        }
    }

private:
    bool drawn(std::size_t index) const { return (index == 0) == (m_drawn == Drawn::firstPage); }

    void printBox(quint32 color, double x, double y, double w, double h, double radius = 0) {
        if (m_drawing)
            m_page->box(color, x, y, w, h, radius);
    }

    void printLabel(const QString& text, quint32 color, double x, double y, double size,
                    bool bold = false, bool right = false, std::optional<double> width = {}) {
        if (m_drawing)
            m_page->label(text, color, x, y, size, bold, right, width);
    }

    void newPage() {
        m_page = &m_paper.add();
        m_drawing = drawn(m_paper.pages().size() - 1);
        printBox(ink, 0, 0, ReportPage::width, 78);
        for (int i = 0; i < 3; ++i)
            printBox(orange, 36 + 7 * i, 37 - 5 * i, 4, 9 + 5 * i, 1.5);
        printLabel("ВЕЛТРАМ", white, 63, 46, 16, true);
        printLabel("ДНЕВНИК СПОРТСМЕНА", mist, 162, 45, 9, true);
        printLabel(label(m_data.options().reader()), orange, right, 31, 11, true, true);
        printLabel(m_data.options().period(), white, right, 51, 13, true, true);
        m_y = 98;
        if (!m_data.options().name().isEmpty()) {
            printLabel(m_data.options().name(), secondary, left, 107, 13, true, false,
                       contentWidth);
            m_y = 124;
        }
    }

    void summary(ReportPart part) {
        QList<ReportDay> rows;
        for (const ReportDay& day : m_data.days()) {
            if (day.has(part))
                rows.append(day);
        }
        const ReportDay& first = rows.first();
        const ReportDay& last = rows.last();
        QString main;
        QString line1;
        QString line2;
        QString graphTitle;
        std::function<std::optional<double>(const ReportDay&)> value;
        const quint32 accent =
            part == ReportPart::training || part == ReportPart::food ? warm : teal;
        switch (part) {
        case ReportPart::training: {
            qint64 sets = 0;
            qint64 workouts = 0;
            qint64 reps = 0;
            double tonnage = 0;
            for (const ReportDay& day : std::as_const(rows)) {
                sets += day.sets;
                workouts += day.workouts;
                reps += day.reps;
                tonnage += day.tonnage;
            }
            main = pdfNumber(double(sets)) + " подх.";
            line1 = "Занятий · " + QString::number(workouts) + "     Повторов · "
                    + pdfNumber(double(reps));
            line2 = m_data.missingWeight() ? "Тоннаж неполный · не везде указан вес тела"
                                           : "Тоннаж · " + pdfNumber(tonnage) + " кг, без разминки";
            graphTitle = "Рабочие подходы";
            value = [](const ReportDay& day) -> std::optional<double> {
                if (day.workouts < 1)
                    return std::nullopt;
                return double(day.sets);
            };
            break;
        }
        case ReportPart::body: {
            main = pdfNumber(last.weight().value_or(0)) + " кг";
            line1 = "Последний замер · " + measurementDateLabel(last.date);
            line2 = rows.size() == 1
                        ? QString("Один день с замерами")
                        : "От " + measurementDateLabel(first.date) + " · "
                              + pdfChange(last.weight().value_or(0) - first.weight().value_or(0))
                              + " кг";
            graphTitle = "Вес, кг";
            value = [](const ReportDay& day) { return day.weight(); };
            break;
        }
        case ReportPart::food: {
            QList<double> kcal;
            for (const ReportDay& day : std::as_const(rows))
                kcal.append(*day.kcal);
            main = pdfNumber(std::round(meanOf(kcal))) + " ккал";
            line1 = "В среднем за день · учтено " + QString::number(rows.size()) + " из "
                    + QString::number(m_data.options().dayCount());
            line2 = "Только завершённые дни с калориями";
            graphTitle = "Съедено, ккал";
            value = [](const ReportDay& day) { return day.kcal; };
            break;
        }
        case ReportPart::recovery: {
            QList<double> sleeps;
            QList<double> scores;
            for (const ReportDay& day : std::as_const(rows)) {
                if (day.sleep)
                    sleeps.append(*day.sleep);
                if (day.wellbeing)
                    scores.append(*day.wellbeing);
            }
            const QString rating =
                scores.isEmpty() ? QString("нет оценок") : pdfNumber(meanOf(scores)) + " из 5";
            if (!sleeps.isEmpty()) {
                main = pdfSleep(int(std::round(meanOf(sleeps))));
                line1 = "Средний сон · дней с записью " + QString::number(sleeps.size());
                line2 = "Самочувствие · " + rating;
                graphTitle = "Сон, ч";
                value = [](const ReportDay& day) -> std::optional<double> {
                    if (!day.sleep)
                        return std::nullopt;
                    return *day.sleep / 60.0;
                };
            } else {
                main = rating;
                line1 = "Самочувствие · дней с оценкой " + QString::number(scores.size());
                line2 = "Данных о сне нет";
                graphTitle = "Самочувствие";
                value = [](const ReportDay& day) -> std::optional<double> {
                    if (!day.wellbeing)
                        return std::nullopt;
                    return double(*day.wellbeing);
                };
            }
            break;
        }
        }
        printBox(stripe, left, m_y, contentWidth, 125, 10);
        printBox(accent, 52, m_y + 16, 4, 14, 1.5);
        printLabel(title(part), ink, 63, m_y + 27, 12, true);
        printLabel(main, ink, 52, m_y + 61, 24, true, false, 224);
        printLabel(line1, secondary, 52, m_y + 84, 10.5, false, false, 220);
        printLabel(line2, secondary, 52, m_y + 103, 10, false, false, 223);
        graph(graphTitle, value, accent);
        m_y += 138;
    }

    void graph(const QString& graphTitle,
               const std::function<std::optional<double>(const ReportDay&)>& value,
               quint32 accent) {
        const QDate start = m_data.options().start();
        QList<std::pair<qint64, double>> points;
        double maximum = 0;
        for (const ReportDay& day : m_data.days()) {
            if (const std::optional<double> v = value(day)) {
                if (points.isEmpty() || *v > maximum)
                    maximum = *v;
                points.append({start.daysTo(day.date), *v});
            }
        }
        constexpr double x0 = 290;
        constexpr double cw = right - 16 - 290;
        const int dayCount = m_data.options().dayCount();
        const double column = cw / dayCount;
        const double bar = std::min(0.76 * column, 14.0);
        printLabel(graphTitle, secondary, x0, m_y + 27, 10, true);
        printLabel("Макс. " + pdfNumber(maximum), accent, x0 + cw, m_y + 27, 10, true, true,
                   0.47 * cw);
        for (const double line : {39.0, 66.0, 93.0})
            printBox(rule, x0, m_y + line, cw, 0.7);
        for (const auto& [index, v] : std::as_const(points)) {
            const double height = maximum > 0 ? std::max(v / maximum * 54, 1.0) : 1.0;
            printBox(accent, (double(index) + 0.5) * column + x0 - bar / 2, m_y + 93 - height, bar,
                     height, std::min(std::min(bar, height) / 2, 1.5));
        }
        printLabel(measurementDateLabel(start).left(5), secondary, x0, m_y + 110, 9);
        if (dayCount > 1)
            printLabel(measurementDateLabel(m_data.options().end()).left(5), secondary, x0 + cw,
                       m_y + 110, 9, false, true);
    }

    void table(const QString& tableTitle, const QList<ReportDay>& rows,
               const QList<Column>& columns, const QStringList& notes) {
        const double reserve = 15.0 * notes.size() + 75;
        const auto fitting = [this, reserve] {
            return qsizetype(std::floor((rowsEnd - m_y - reserve) / 22));
        };
        qsizetype done = 0;
        const qsizetype total = rows.size();
        while (done < total) {
            const qsizetype remaining = total - done;
            qsizetype fit = fitting();
            if (fit < std::min<qsizetype>(remaining, 5)) {
                newPage();
                fit = fitting();
            }
            const qsizetype count = std::min(remaining, std::max<qsizetype>(fit, 1));
            printLabel(tableTitle, ink, left, m_y + 23, 18, true);
            printLabel(QString::number(done + 1) + " - " + QString::number(done + count) + " из "
                           + QString::number(total),
                       secondary, right, m_y + 22, 10, false, true);
            m_y += 42;
            printBox(ink, left, m_y, contentWidth, 22, 5);
            const double cw = (contentWidth - 80) / double(columns.size());
            QStringList header{"Дата"};
            for (const Column& column : columns)
                header.append(column.title);
            cells(header, cw, true);
            for (qsizetype k = 0; k < count; ++k) {
                if (!m_drawing) {
                    // Only the rows' place: their texts are the most of a page's work.
                    m_y += 22;
                    continue;
                }
                const ReportDay& day = rows[done + k];
                if (k % 2 == 1)
                    printBox(stripe, left, m_y, contentWidth, 22);
                QStringList texts{measurementDateLabel(day.date)};
                for (const Column& column : columns)
                    texts.append(column.cell(day));
                cells(texts, cw, false);
            }
            printBox(rule, left, m_y, contentWidth, 0.8);
            m_y += 8;
            for (const QString& note : notes) {
                printLabel(note, secondary, left, m_y + 11, 9.5, false, false, contentWidth);
                m_y += 15;
            }
            m_y += 18;
            done += count;
        }
    }

    void cells(const QStringList& texts, double cw, bool header) {
        const double size = header ? 9.5 : 10;
        for (qsizetype j = 0; j < texts.size(); ++j) {
            const QString& text = texts[j];
            const quint32 color = header ? white : text == "-" ? secondary : ink;
            if (j == 0)
                printLabel(text, color, 45, m_y + 14.5, size, true, false, 66);
            else
                printLabel(text, color, 108 + double(j) * cw, m_y + 14.5, size, header, true,
                           cw - 10);
        }
        m_y += 22;
    }

    void diary() {
        QList<ReportDay> rows;
        bool sleep = false;
        bool wellbeing = false;
        for (const ReportDay& day : m_data.days()) {
            if (day.workouts >= 1 || day.kcal || day.sleep || day.wellbeing)
                rows.append(day);
            sleep = sleep || day.sleep;
            wellbeing = wellbeing || day.wellbeing;
        }
        const bool training = m_data.parts().contains(ReportPart::training);
        QList<Column> columns;
        if (training) {
            columns.append({"Занятия", [](const ReportDay& day) {
                                return day.workouts ? QString::number(day.workouts) : "-";
                            }});
            columns.append({"Подходы", [](const ReportDay& day) {
                                return day.workouts ? pdfNumber(double(day.sets)) : "-";
                            }});
            columns.append({"Повторы", [](const ReportDay& day) {
                                return day.workouts ? pdfNumber(double(day.reps)) : "-";
                            }});
            columns.append({"Тоннаж, кг", [](const ReportDay& day) {
                                return day.workouts && !day.missingWeight ? pdfNumber(day.tonnage)
                                                                          : "-";
                            }});
        }
        if (m_data.parts().contains(ReportPart::food))
            columns.append({"Ккал", [](const ReportDay& day) {
                                return day.kcal ? pdfNumber(*day.kcal) : "-";
                            }});
        if (sleep)
            columns.append({"Сон, ч:мин", [](const ReportDay& day) {
                                return day.sleep ? sleepCell(*day.sleep) : "-";
                            }});
        if (wellbeing)
            columns.append({"Оценка / 5", [](const ReportDay& day) {
                                return day.wellbeing ? QString::number(*day.wellbeing) : "-";
                            }});
        QStringList notes;
        if (training)
            notes.append("Учитываются выполненные рабочие подходы по дате начала занятия.");
        if (m_data.missingWeight())
            notes.append(
                "Тоннаж скрыт в дни, когда в подходах с весом тела не указан собственный вес.");
        if (wellbeing)
            notes.append("Оценка самочувствия от 1 до 5. Прочерк означает, что записи нет.");
        if (!rows.isEmpty() && !columns.isEmpty())
            table("Дневник по дням", rows, columns, notes);
    }

    void measurements() {
        QList<Column> columns;
        for (const BodyMetric metric :
             {BodyMetric::weight, BodyMetric::height, BodyMetric::waist, BodyMetric::chest,
              BodyMetric::hips, BodyMetric::biceps, BodyMetric::thigh}) {
            const bool present =
                std::any_of(m_data.bodyRows().begin(), m_data.bodyRows().end(),
                            [metric](const ReportDay& day) { return day.body.contains(metric); });
            if (!present)
                continue;
            columns.append({label(metric), [metric](const ReportDay& day) {
                                const auto found = day.body.find(metric);
                                return found == day.body.end() ? QString("-")
                                                               : pdfNumber(found->second);
                            }});
        }
        table("Замеры тела", m_data.bodyRows(), columns,
              {"Вес указан в килограммах. Рост и обхваты указаны в сантиметрах.",
               "Для каждого показателя взят последний замер за день. Прочерк означает, что "
               "записи нет."});
    }

    ReportPaper& m_paper;
    const AthleteReportData& m_data;
    Drawn m_drawn;
    ReportPage* m_page = nullptr;
    bool m_drawing = false;
    double m_y = 0;
};

/// The pages of `drawn`, and empty pages in the places of the others.
ReportDocument::Pages laidOutPages(const AthleteReportData& data, Drawn drawn) {
    const ReportFontsScope fonts;
    ReportPaper paper;
    Layout(paper, data, drawn).build();
    return paper.pages();
}

/// The later pages after the first one, then the file of them all, each on a worker.
Task<ReportDocument::Pages> layOutLater(AthleteReportData data, std::shared_ptr<ReportPage> first) {
    const Task<ReportDocument::Pages> layingOut = engine::runInBackground(
        [data = std::move(data)] { return laidOutPages(data, Drawn::laterPages); });
    ReportDocument::Pages pages = co_await layingOut;
    pages.front() = std::move(first);
    co_return pages;
}

Task<QByteArray> writeLaidOut(Task<ReportDocument::Pages> layingOut) {
    const ReportDocument::Pages pages = co_await layingOut;
    const Task<QByteArray> writing = engine::runInBackground([&pages] {
        const ReportFontsScope fonts;
        return ReportPaper::write(pages);
    });
    co_return co_await writing;
}

} // namespace

Task<ReportDocument> ReportDocument::create(AthleteReportData data) {
    const Task<ReportDocument> layingOut = layOut(std::move(data));
    ReportDocument document = co_await layingOut;
    const Task<QByteArray> writing = document.written();
    co_await writing;
    co_return document;
}

Task<ReportDocument> ReportDocument::layOut(AthleteReportData data) {
    if (data.days().isEmpty())
        throw StateError("Нет данных за период");
    // Measured and written on workers, each with fonts of its own: the steps keep no font, so
    // the UI thread paints the same pages meanwhile. The first page comes first, and the others,
    // most of a year's labels, are measured behind it.
    const Task<Pages> placing =
        engine::runInBackground([&data] { return laidOutPages(data, Drawn::firstPage); });
    const Pages placed = co_await placing;
    std::shared_ptr<ReportPage> first = placed.front();
    const Task<Pages> later = layOutLater(data, first);
    Task<QByteArray> writing = writeLaidOut(later);
    co_return ReportDocument(std::move(data), std::move(first), int(placed.size()), later,
                             std::move(writing));
}

} // namespace veltram
