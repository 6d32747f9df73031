/*
 * Lets the user compose a PDF report, look through its pages and save it. The form keeps the
 * choices as state and rebuilds its widgets from them after a change; preview() then turns the
 * choices into gathered data, the data into a laid-out document, and pushes a preview route over
 * that document. The preview builds a page view for the current page, and the view renders its
 * picture in the background. The record scope captured when the form is created travels with the
 * preview, and both check it before reading, showing or saving. Pages can be shown before the file
 * is written, so saving waits for the writer, and a writing failure closes the preview.
 */
#include "recovery/athlete_report_screen.h"

#include "backend/app_backend.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/theme.h"
#include "platform/clock.h"
#include "platform/save_file.h"
#include "platform/service.h"
#include "scopes/personal_sync_scope.h"
#include "scopes/privacy.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/tick_box.h"
#include "widgets/tool_page.h"
#include "workspace/personal_workspace.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTextCharFormat>
#include <QWheelEvent>

namespace veltram {
namespace {

using namespace engine;

QDate today() {
    return civil(platform::now());
}

/// A period picked on one month calendar: the first tap sets its start, the second its end.
class RangePicker : public Column {
public:
    RangePicker(const TypedRoute<std::pair<QDate, QDate>>& route, QDate first, QDate last,
                QDate start, QDate end)
        : Column({}, {.spacing = 12}), m_start(start), m_end(end) {
        setObjectName("report-range");
        auto* help = new Text("Период отчёта", textTheme().titleMedium);
        m_shown = new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        m_shown->setObjectName("report-range-text");
        m_calendar = monthCalendar(first, last, end, "report-range-calendar");
        QObject::connect(m_calendar, &QCalendarWidget::clicked, m_calendar,
                         [this](QDate date) { tap(date); });
        // The route is captured by value, while the dates are read through this at the moment of
        // the click, so the pair returned is the one last shown.
        auto* choose =
            new FilledButton("Выбрать", [this, route] { route.close(std::pair(m_start, m_end)); });
        choose->setObjectName("report-range-choose");
        add(help);
        add(m_shown);
        add(m_calendar);
        add(new Row({new TextButton("Отмена", [route] { route->close(); }), choose},
                    {.spacing = 8, .justify = Align::end}));
        show();
    }

    // Keeps m_start no later than m_end. With 10 to 16 March shown, a tap on the 20th gives 20 to
    // 20 and waits for the end; a tap on the 25th then gives 20 to 25, whereas a tap on the 18th
    // would start again from 18.
    void tap(QDate date) {
        if (!m_pickingEnd || date < m_start) {
            m_start = date;
            m_end = date;
            m_pickingEnd = true;
        } else {
            m_end = date;
            m_pickingEnd = false;
        }
        show();
    }

private:
    void show() {
        // A null date clears the formats of the whole calendar; without this the days of the
        // previous range would stay marked.
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat marked;
        marked.setBackground(colorScheme().primaryContainer);
        marked.setForeground(colorScheme().onPrimaryContainer);
        // A range whose ends lie 400 or more days apart gets no marking at all, which bounds the
        // work per tap. The label below still states its length, and chooseRange() turns such a
        // range down.
        for (QDate day = m_start; day <= m_end && m_start.daysTo(m_end) < 400; day = day.addDays(1))
            m_calendar->setDateTextFormat(day, marked);
        // Both ends belong to the period, so a single day counts as 1 and 10 to 16 March as 7.
        const qint64 days = m_start.daysTo(m_end) + 1;
        m_shown->setText(measurementDateLabel(m_start) + " – " + measurementDateLabel(m_end) + " · "
                         + QString::number(days) + " дн.");
    }

    QDate m_start;
    QDate m_end;
    bool m_pickingEnd = false;
    Text* m_shown;
    QCalendarWidget* m_calendar;
};

// The key becomes the object name. The text is also announced each time it is built, so a rebuild
// that still holds a message announces it again.
Text* messageText(const QString& message, const QColor& color, const QString& key,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    auto* text =
        new Text(message, textTheme().bodyMedium.withColor(color), {.alignment = alignment});
    text->setObjectName(key);
    announce(text);
    return text;
}

/// Closes the preview when its file cannot be written, so that nobody saves what is not there.
Task<> closeUnwritten(Task<QByteArray> written, QPointer<Route> preview) {
    try {
        // Only the outcome matters here; the bytes themselves are dropped.
        co_await written;
    } catch (const Error&) {
        // Null when no preview was opened or when its route has been destroyed in the meantime.
        if (preview)
            preview->close();
    }
}

} // namespace

// The first page is taken from the document at once. A later page is taken only if the layout has
// already finished; otherwise m_page stays empty and draw() waits for it. No picture is requested
// here, since the widget has no final size until resizeEvent().
ReportPageView::ReportPageView(ReportDocument document, int page, QString description)
    : m_document(std::move(document)), m_index(page) {
    setObjectName("report-page");
    setAccessibleName(description);
    // In a low window the page gives way to the panel below it.
    setMinimumWidth(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
    if (m_index == 0)
        m_page = m_document.firstPage();
    else if (m_document.laidOut().isDone())
        m_page = m_document.pages()[std::size_t(m_index)];
}

// Where the whole page lies in widget coordinates, zoom and offset included; parts of it may be
// outside the widget. It also serves as the key that tells whether a picture is still current.
QRectF ReportPageView::pageRect() const {
    const QRectF room = roomRect();
    const QSizeF size = pageSize();
    const QPointF centre = room.center() + m_offset;
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// The limits of the offset depend on the size of the widget, so the offset is corrected before a
// picture is asked for at that position.
void ReportPageView::resizeEvent(QResizeEvent*) {
    keepInReach();
    picture();
}

// Never waits for rendering: it shows the shadow, a white sheet and the latest picture, even an
// outdated one, fitted to the present page. A missing or outdated picture is then requested, and
// its arrival triggers another paint.
void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target = pageRect();
    painter.fillRect(target.adjusted(1, 2, 1, 2), QColor(0, 0, 0, 60));
    painter.fillRect(target, Qt::white);
    m_drawn = !m_picture.isNull() && m_pictureRect == target;
    if (!m_picture.isNull()) {
        // The last picture, moved and scaled from where the page was to where it is.
        const double scale = target.width() / m_pictureRect.width();
        painter.setClipRect(target);
        // Maps the old page corner onto the new one. If the page was 400 wide at left 100 and is
        // now 460 wide at left 70, the scale is 1.15 and the shift 70 - 115 = -45, so 100 lands on
        // 100 * 1.15 - 45 = 70.
        painter.translate(target.topLeft() - m_pictureRect.topLeft() * scale);
        painter.scale(scale, scale);
        painter.drawImage(m_pictureAt, m_picture);
    }
    if (!m_drawn)
        picture();
}

// A plain wheel moves the page by half the angle delta, 60 pixels for the usual step of 120; with
// Ctrl it zooms instead.
void ReportPageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        m_offset.ry() += event->angleDelta().y() / 2.0;
    } else {
        const double factor = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        // From 1 the steps give 1.15, 1.3225 and so on, and the thirteenth, about 6.15, is cut to
        // 6. On the way down the clamp yields exactly 1.0, which is what makes the equality test
        // below reliable.
        m_zoom = std::clamp(m_zoom * factor, 1.0, 6.0);
        if (m_zoom == 1.0)
            m_offset = {};
    }
    keepInReach();
    update();
    event->accept();
}

void ReportPageView::mousePressEvent(QMouseEvent* event) {
    m_drag = event->position();
}

void ReportPageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag)
        return;
    // Moves by the step since the last event, not since the press. The reference point advances
    // even when keepInReach() cuts the offset, so turning back at an edge moves the page
    // immediately.
    m_offset += event->position() - *m_drag;
    m_drag = event->position();
    keepInReach();
    update();
}

void ReportPageView::mouseReleaseEvent(QMouseEvent*) {
    m_drag.reset();
}

// Returns to the fitted, centred page. A zero offset is within the limits at any size, so
// keepInReach() is not needed.
void ReportPageView::mouseDoubleClickEvent(QMouseEvent*) {
    m_zoom = 1;
    m_offset = {};
    update();
}

QRectF ReportPageView::roomRect() const {
    return QRectF(rect()).adjusted(10, 4, -10, -4);
}

// Fits the page to the width, or to the height if that would be too tall, and only then applies
// the zoom. With an aspect of 0.7, a room of 700 by 500 first gives 700 by 1000, too tall, and so
// 350 by 500.
QSizeF ReportPageView::pageSize() const {
    const QRectF room = roomRect();
    const double aspect = ReportPage::width / ReportPage::height;
    QSizeF size(room.width(), room.width() / aspect);
    if (size.height() > room.height())
        size = QSizeF(room.height() * aspect, room.height());
    return size * m_zoom;
}

// Limits the offset to half the difference between page and room. A page 500 wide in a room of 300
// may shift by 100 either way, until its edge meets the room's edge; a smaller page may likewise
// move only until it touches the border. The absolute value keeps the lower bound of the clamp
// from exceeding the upper.
void ReportPageView::keepInReach() {
    const QSizeF room = roomRect().size();
    const QSizeF size = pageSize();
    const double across = std::abs(size.width() - room.width()) / 2;
    const double down = std::abs(size.height() - room.height()) / 2;
    m_offset = {std::clamp(m_offset.x(), -across, across), std::clamp(m_offset.y(), -down, down)};
}

// Starts at most one draw at a time. Requests made during a draw can be dropped, because draw()
// compares its result with the current position before it ends. An empty widget is skipped until a
// resize gives it an area.
void ReportPageView::picture() {
    if (m_drawing || (!m_picture.isNull() && m_pictureRect == pageRect()) || size().isEmpty())
        return;
    // Set before the task is spawned, so that a paint or resize arriving meanwhile does not start
    // a second one.
    m_drawing = true;
    spawn(draw());
}

Task<> ReportPageView::draw() {
    QPointer<ReportPageView> self(this);
    // Releases the flag however the coroutine ends, be it by a return, an exception or its
    // destruction. The view may be gone by then, hence the guarded pointer instead of this.
    const auto finish = qScopeGuard([self] {
        if (self)
            self->m_drawing = false;
    });
    if (!m_page) {
        // A later page: the workers lay it out behind the first.
        const Task<ReportDocument::Pages> layingOut = m_document.laidOut();
        try {
            const ReportDocument::Pages pages = co_await guarded(this, layingOut);
            m_page = pages[std::size_t(m_index)];
        } catch (const Error&) {
            // No file follows pages that failed: its failure closes the preview.
            co_return;
        }
    }
    // Drawn until the picture fits where the page is: it may have moved meanwhile.
    while (true) {
        // Taken anew on each pass and kept for the whole pass. If the user zooms while the worker
        // paints, the finished picture carries the old rectangle, the check below fails and
        // another pass follows.
        const QRectF target = pageRect();
        if (!m_picture.isNull() && m_pictureRect == target)
            break;
        const double ratio = devicePixelRatioF();
        // Only what the view shows of the page: a page smaller than the view leaves most of it
        // blank, and a zoomed one reaches far beyond it.
        const QRect shown = target.toAlignedRect().intersected(rect());
        // Device pixels, so that the picture stays sharp on a scaled display: a visible part of
        // 600 by 400 at a ratio of 1.5 needs 900 by 600. Nothing is drawn when no part of the page
        // is visible.
        const QSize pixels = (QSizeF(shown.size()) * ratio).toSize();
        if (pixels.isEmpty())
            break;
        // The worker gets copies and does not touch the widget, which belongs to the GUI thread.
        // Painting on a QImage is permitted outside that thread.
        Task<QImage> drawing =
            engine::runInBackground([page = m_page, target, shown, ratio, pixels] {
                QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
                // Set before the painter is created, so that painting uses the widget's logical
                // units while the image holds device pixels.
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                // Declared before the painter and therefore destroyed after it, so the scope
                // covers the whole painting.
                const ReportFontsScope fonts;
                QPainter painter(&image);
                // Puts the page corner where it lies relative to the visible part. With the page
                // at (-200, -100) and the visible part starting at (0, 0), the corner falls
                // outside the image and only the visible area is filled.
                painter.translate(target.topLeft() - QPointF(shown.topLeft()));
                page->paint(painter, target.size());
                return image;
            });
        QImage drawn = co_await guarded(this, std::move(drawing));
        // The picture, its place and its page rectangle change together, with no suspension
        // between them, so paintEvent() cannot combine an old rectangle with a new image.
        m_picture = std::move(drawn);
        m_pictureAt = shown.topLeft();
        m_pictureRect = target;
        update();
    }
}

AthleteReportScreen::AthleteReportScreen(QDate through, ReadReport read, SaveReport save)
    : m_read(std::move(read)), m_save(std::move(save)), m_scope(activeRecordScope()),
      m_parts(defaultParts(ReportReader::self)) {
    setObjectName("athleteReportScreen");
    // An invalid date becomes today and a future one is pulled back to today, since a period that
    // ends later is refused when the data is gathered.
    m_end = std::min(through.isValid() ? through : today(), today());
    // Seven days with both ends counted: an end on 14 March gives a start on 8 March.
    m_start = m_end.addDays(-6);
    add(new SensitiveAppBar({.leading = backButton(), .title = "Отчёт в PDF"}));
    m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 700, Qt::AlignHCenter | Qt::AlignTop)));
    rebuild();
}

// The scope must still be the active one and must not be "locked". Without a sync status above the
// context that alone decides; otherwise the workspace must be neither locked nor pending, and a
// logged-in backend also requires it to be isolated. Callers ask again after a wait, because the
// answer can change in the meantime.
bool AthleteReportScreen::allowed(const QWidget* context, const QString& scope) {
    if (scope != activeRecordScope() || scope == "locked")
        return false;
    const SyncStatus* sync = context ? PersonalSyncScope::maybeOf(context) : nullptr;
    if (!sync)
        return true;
    const PersonalWorkspace& workspace = sync->workspace();
    if (workspace.locked() || workspace.pending())
        return false;
    return !sync->backend().login() || workspace.isolated();
}

Task<bool> AthleteReportScreen::saveDocument(ReportDocument document) {
    // A save asked for while the file is still being written waits for it.
    const Task<QByteArray> writing = document.written();
    // A failure of the writer is thrown here, before the platform is asked to save anything.
    const QByteArray bytes = co_await writing;
    co_return co_await platform::service<platform::SaveFile>().save(
        bytes, "Сохранить отчёт", document.data().options().fileName());
}

// The way to change a choice: it drops the old message, applies the change and redraws. Code that
// wants to show a message sets it and calls rebuild() directly, since this would erase it.
void AthleteReportScreen::edit(const std::function<void()>& change) {
    m_message.clear();
    change();
    rebuild();
}

void AthleteReportScreen::rebuild() {
    // What was typed lives only in the field until now, so it is copied before clear() removes the
    // form.
    if (m_nameField)
        m_name = m_nameField->text();
    m_body->clear();
    // After a change of profile the form is replaced by a notice, and choices made under the
    // former scope can no longer be submitted.
    if (activeRecordScope() != m_scope) {
        auto* changed = new Text(profileChanged);
        changed->setObjectName("report-profile-changed");
        m_body->add(changed);
        return;
    }
    QWidget* content = form();
    content->setEnabled(!m_busy);
    m_body->add(content);
}

QWidget* AthleteReportScreen::form() {
    auto* column = new Column({}, {.spacing = 16});
    column->add(new PageHeading("Ваши результаты",
                                "Выберите данные и проверьте страницы перед сохранением. Отчёт "
                                "создаётся на устройстве"));

    auto* readers = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const ReportReader reader : reportReaders) {
        auto* chip = new Chip({.label = label(reader),
                               .onTap =
                                   [this, reader] {
                                       // Tapping the selected reader again must not reset the
                                       // sections, because a switch of reader replaces the user's
                                       // ticks with the defaults.
                                       if (reader == m_reader)
                                           return;
                                       edit([this, reader] {
                                           m_reader = reader;
                                           m_parts = defaultParts(reader);
                                       });
                                   },
                               .selected = reader == m_reader,
                               .showCheckmark = false});
        chip->setObjectName("report-reader-" + QString::number(int(reader)));
        readers->add(chip);
    }
    auto* name =
        new TextField({.label = "Имя в отчёте", .text = m_name, .helper = "Необязательно"});
    name->setObjectName("report-name");
    limitCharacters(name->editor(), ReportOptions::maximumNameLength);
    m_nameField = name;
    // The signal textEdited is sent for typing but not for setText(), so the correction does not
    // call itself again. "anna maria" becomes "Anna Maria".
    QObject::connect(name->editor(), &QLineEdit::textEdited, name, [name](const QString& text) {
        // Every word begins with a capital letter, as names do.
        QString capitalised = text;
        for (qsizetype i = 0; i < capitalised.size(); ++i) {
            if (capitalised[i].isLetter() && (i == 0 || capitalised[i - 1].isSpace()))
                capitalised[i] = capitalised[i].toUpper();
        }
        if (capitalised != text) {
            // Replacing the text moves the cursor to the end, which would disturb an edit in the
            // middle. Letters are replaced one for one, so the saved position stays valid.
            const int cursor = name->editor()->cursorPosition();
            name->editor()->setText(capitalised);
            name->editor()->setCursorPosition(cursor);
        }
    });

    auto* periods = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    const qint64 days = m_start.daysTo(m_end) + 1;
    // A preset keeps the end and moves the start: 30 means an end minus 29 days. It is shown as
    // selected for any period of that length, even one picked on the calendar.
    for (const int n : {7, 30, 90}) {
        auto* chip = new Chip(
            {.label = QString::number(n) + " дней",
             .onTap = [this, n] { edit([this, n] { m_start = m_end.addDays(-(n - 1)); }); },
             .selected = days == n,
             .showCheckmark = false});
        chip->setObjectName("report-days-" + QString::number(n));
        periods->add(chip);
    }
    const QString range = m_start == m_end
                              ? measurementDateLabel(m_end)
                              : measurementDateLabel(m_start) + " – " + measurementDateLabel(m_end);
    auto* period = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), range,
                                      [this] { spawn(chooseRange()); });
    period->setObjectName("report-period");
    const auto heading = [](const QString& text) -> QWidget* {
        auto* title = new Text(text, textTheme().titleMedium);
        title->markAsHeading();
        return title;
    };
    column->add(new SurfaceCard(
        new Column({heading("Для кого отчёт"), readers, name, new Divider, heading("Период"),
                    periods, new Row({period}),
                    new Text("Нажмите на даты, чтобы выбрать свой период до 366 дней",
                             textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))},
                   {.spacing = 12})));

    auto* parts = new Column({heading("Что включить")}, {.spacing = 4});
    for (const ReportPart part : reportParts) {
        const bool ticked = m_parts.contains(part);
        // Shared by the row and the box, so a tap on either does the same. When erase() removes
        // nothing, the section was not ticked and is added.
        const auto toggle = [this, part] {
            edit([this, part] {
                if (!m_parts.erase(part))
                    m_parts.insert(part);
            });
        };
        // The row is the check box, one keyboard stop; the box drawn in it is its picture.
        auto* tick = new TickBox(toggle);
        tick->setSelected(ticked);
        tick->setFocusPolicy(Qt::NoFocus);
        setAccessibilityHidden(tick);
        auto* row = new ListTile({.leading = tick,
                                  .title = title(part),
                                  .subtitle = description(part),
                                  .onTap = toggle,
                                  .padding = {0, 4, 0, 4}});
        row->setObjectName("report-" + memberName(part));
        setAccessibleRole(row, QAccessible::CheckBox);
        setAccessibleChecked(row, ticked);
        row->setAccessibleName(title(part));
        row->setAccessibleDescription(description(part));
        parts->add(row);
    }
    if (m_parts.empty()) {
        auto* none = new Text("Выберите хотя бы один раздел",
                              textTheme().bodyMedium.withColor(colorScheme().error));
        none->setObjectName("report-no-part");
        parts->add(none);
    }
    column->add(new SurfaceCard(parts));

    if (!m_message.isEmpty())
        column->add(messageText(m_message, colorScheme().tertiary, "report-message"));
    QWidget* icon = m_busy ? static_cast<QWidget*>(new CircularProgressIndicator({}, 18))
                           : new IllustratedIcon(Glyph::report, 18);
    auto* button = new FilledButton(icon, m_busy ? "Готовим отчёт…" : "Предпросмотр PDF",
                                    [this] { spawn(preview()); });
    button->setObjectName("preview-report");
    // With no section ticked or work under way there is nothing to start; preview() tests the same
    // conditions itself.
    button->setEnabled(!m_busy && !m_parts.empty());
    column->add(new Row({button}));
    auto* footnote =
        new Text("Личные заметки, телефон, переписка и данные аккаунта в файл не попадут",
                 textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant),
                 {.alignment = Qt::AlignHCenter});
    column->add(footnote);
    return column;
}

Task<> AthleteReportScreen::chooseRange() {
    if (m_busy)
        co_return;
    // The calendar normally begins on 1 January 1900, or earlier if the current start already lies
    // in an earlier year.
    const QDate first(std::min(1900, m_start.year()), 1, 1);
    const QDate last = today();
    const QDate start = m_start;
    const QDate end = m_end;
    const TypedRoute<std::pair<QDate, QDate>> picker = showDialog<std::pair<QDate, QDate>>(
        this, [first, last, start, end](const TypedRoute<std::pair<QDate, QDate>>& route) {
            return new Card(new RangePicker(route, first, last, start, end), insets(16));
        });
    // Cancelling closes the route without a pair, which leaves the period as it was.
    const std::optional<std::pair<QDate, QDate>> chosen = co_await guarded(this, picker.result());
    if (!chosen)
        co_return;
    const auto [s, e] = *chosen;
    // The difference is one less than the number of days, hence the strict comparison: under the
    // limit of 366 named in the message, ends 365 days apart pass and ends 366 days apart do not.
    if (s.daysTo(e) < ReportOptions::maximumDays) {
        edit([this, s = s, e = e] {
            m_start = s;
            m_end = e;
        });
    } else {
        m_message = "Выберите период не длиннее 366 дней";
        rebuild();
    }
}

// Runs from the choices to the closing of the preview. The form stays busy throughout, so a second
// preview cannot start, and the outcome is reported as one message at the end. The early returns
// come before m_busy is set and so need not reset it.
Task<> AthleteReportScreen::preview() {
    if (m_busy || m_parts.empty())
        co_return;
    if (!allowed(this, m_scope)) {
        m_message = "Проверьте вход в личный профиль и откройте отчёт заново";
        rebuild();
        co_return;
    }
    if (m_nameField)
        m_name = m_nameField->text();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    edit([this] { m_busy = true; });
    QString message;
    try {
        // A snapshot of the choices: reading and layout work from this copy and not from the
        // members of the form.
        const ReportOptions options(m_start, m_end, m_reader, m_name, m_parts);
        // The fonts of the layout are read while the journals are.
        spawn(ReportPaper::loadFonts());
        const ReadReport read = m_read;
        const auto reading = bindBrowserRecordScope([read, options] { return read(options); });
        Task<AthleteReportData> loading = reading();
        AthleteReportData data = co_await guarded(this, std::move(loading));
        // Checked again because the profile may have changed during the reading. If so the data is
        // dropped without a message, and the final rebuild() shows the notice when the scope
        // differs.
        if (allowed(this, m_scope)) {
            if (data.days().isEmpty()) {
                message =
                    "Записей за этот период пока нет. Измените даты или выберите другие разделы";
            } else {
                // The preview opens on its pages while a worker still writes the file.
                Task<ReportDocument> making = ReportDocument::layOut(std::move(data));
                ReportDocument document = co_await guarded(this, std::move(making));
                // Held here because it is used twice: to close the preview on a failure, and after
                // the closing to learn whether the writer failed.
                const Task<QByteArray> written = document.written();
                QPointer<Route> shown;
                Navigator* navigator = Navigator::of(this);
                if (navigator && allowed(this, m_scope)) {
                    // The page builder captures copies of the scope, the save function and the
                    // document, so the preview does not reach back into the form.
                    const QString scope = m_scope;
                    const SaveReport save = m_save;
                    shown = &navigator->push(std::make_unique<PageRoute>(
                        [document, scope, save](QWidget*) {
                            return new ReportPreview(document, scope, save);
                        },
                        "/report/preview"));
                }
                // The writer's failure is heard whether or not the preview opened.
                spawn(closeUnwritten(written, shown));
                if (shown) {
                    const Task<> closing = shown->closed();
                    // Suspends until the user leaves the preview or closeUnwritten() closes it;
                    // only then does the form become usable again.
                    co_await guarded(this, closing);
                }
                // A file the writer failed on closed the preview: the form says so.
                if (written.isDone())
                    written.result();
            }
        }
    } catch (const UnprintableText& error) {
        // This error brings its own wording for the user, while the other two get fixed texts.
        // Handlers are tried from top to bottom, so the general Error has to stay last.
        message = error.message();
    } catch (const FormatError&) {
        message = "Не удалось прочитать все записи. Проверьте разделы или измените период";
    } catch (const Error&) {
        message = "Не удалось подготовить отчёт. Попробуйте ещё раз или измените период";
    }
    // Reached after success and after a handled error alike. An empty message means the form
    // simply returns to its normal state.
    m_busy = false;
    m_message = message;
    rebuild();
}

ReportPreview::ReportPreview(ReportDocument document, QString scope, SaveReport save)
    : m_document(std::move(document)), m_scope(std::move(scope)), m_save(std::move(save)) {
    setObjectName("reportPreview");
    add(new SensitiveAppBar({.leading = backButton(), .title = "Предпросмотр"}));
    m_body = new Column({}, {.spacing = 8, .padding = QMargins(0, 0, 0, 12)});
    add(expanded(m_body));
    rebuild();
}

// Does not check the range: the buttons are enabled only where a neighbouring page exists, and
// another caller has to pass an index from 0 to the page count minus 1.
void ReportPreview::show(int page) {
    m_page = page;
    rebuild();
}

// Builds the page view anew, so zoom, offset and picture do not carry over to another page or past
// a change of the saving state. Permission is checked each time, so turning a page after a change
// of profile shows the notice instead.
void ReportPreview::rebuild() {
    m_body->clear();
    if (!AthleteReportScreen::allowed(this, m_scope)) {
        auto* changed = new Text(AthleteReportScreen::profileChanged);
        changed->setObjectName("report-profile-changed");
        m_body->add(padded(changed, insets(16)));
        return;
    }
    const int count = m_document.pageCount();
    QStringList titles;
    for (const ReportPart part : m_document.data().parts())
        titles.append(title(part));
    const QString description = "Страница " + QString::number(m_page + 1) + " из "
                                + QString::number(count) + ". "
                                + m_document.data().options().period() + ". " + titles.join(", ");
    m_body->add(expanded(new ReportPageView(m_document, m_page, description)));

    auto* previous =
        new IconButton(Icons::chevronLeft, "Предыдущая страница", [this] { show(m_page - 1); });
    previous->setObjectName("report-previous");
    previous->setEnabled(m_page > 0);
    auto* next =
        new IconButton(Icons::chevronRight, "Следующая страница", [this] { show(m_page + 1); });
    next->setObjectName("report-next");
    next->setEnabled(m_page < count - 1);
    auto* position = new Text(QString::number(m_page + 1) + " из " + QString::number(count),
                              textTheme().bodyLarge, {.alignment = Qt::AlignHCenter});
    position->setObjectName("report-position");
    auto* panel = new Column({new Row({previous, expanded(position), next}, {.spacing = 8})},
                             {.spacing = 8, .padding = insets(16, 0)});
    if (!m_message.isEmpty()) {
        panel->add(
            messageText(m_message, colorScheme().primary, "report-save-message", Qt::AlignHCenter));
    }
    auto* save = new FilledButton(Icons::download, m_saving ? "Сохраняем…" : "Сохранить PDF",
                                  [this] { spawn(store()); });
    save->setObjectName("save-report");
    save->setEnabled(!m_saving);
    panel->add(new Row({save}, {.justify = Align::center}));
    auto* scrolling = new ScrollView(panel);
    scrolling->setObjectName("report-panel");
    m_panel = scrolling;
    capPanel();
    m_body->add(scrolling);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    capPanel();
}

// Leaves most of the height to the page: in a window 810 high the panel may take int(340.2) = 340,
// and its content scrolls beyond that. It is applied after a rebuild, which creates a new panel,
// and after a resize.
void ReportPreview::capPanel() {
    constexpr double panelShare = 0.42;
    if (m_panel)
        m_panel->setMaximumHeight(int(window()->height() * panelShare));
}

// Saves the document once at a time and keeps the preview open, so a failed attempt can be
// repeated.
Task<> ReportPreview::store() {
    if (m_saving)
        co_return;
    if (!AthleteReportScreen::allowed(this, m_scope)) {
        rebuild();
        co_return;
    }
    m_saving = true;
    m_message.clear();
    rebuild();
    QString message;
    try {
        const SaveReport save = m_save;
        Task<bool> saving = save(m_document);
        const bool saved = co_await guarded(this, std::move(saving));
        // A false result is not treated as an error: the button is enabled again and no message
        // appears.
        if (saved)
            message = "Отчёт сохранён";
    } catch (const Error&) {
        message = "Не удалось сохранить PDF. Проверьте доступ к папке и повторите";
    }
    // Cleared before the rebuild, which reads it to choose the caption and the state of the
    // button.
    m_saving = false;
    m_message = message;
    rebuild();
}

} // namespace veltram
