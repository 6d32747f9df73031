#pragma once

#include "engine/ui/flex.h"
#include "recovery/report_document.h"

#include <QDate>
#include <QImage>
#include <QPointer>

namespace veltram {

namespace engine {
class FilledButton;
class TextField;
} // namespace engine

/// Saves a finished report; true when a file was written, false when the user cancelled.
using SaveReport = std::function<Task<bool>(ReportDocument)>;

/// The athlete's PDF report: whom it is for, the name, a period of up to 366 days and the
/// sections; the preview of every page; and the saved file. It belongs to the profile it was
/// opened under: after a change both pages only say so.
class AthleteReportScreen : public engine::Column {
    Q_OBJECT

public:
    static constexpr auto profileChanged = "Профиль изменился. Откройте отчёт заново";

    /// The period is the 7 days that end on `through`, or on today when `through` is later.
    AthleteReportScreen(QDate through, ReadReport read, SaveReport save);

    /// The system's save dialog "Сохранить отчёт" with the report's file name.
    static Task<bool> saveDocument(ReportDocument document);
    /// Whether the report may still be prepared, shown or saved for `scope`: it is the active
    /// one and not locked, and the workspace has no pending choice, is readable and, for a
    /// signed-in account, keeps its journals apart.
    static bool allowed(const QWidget* context, const QString& scope);

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    bool busy() const { return m_busy; }
    const QString& message() const { return m_message; }

    /// Prepares the report and shows the preview; finishes when the preview has closed.
    Task<> preview();

private:
    void rebuild();
    QWidget* form();
    /// Clears the message and applies the change.
    void edit(const std::function<void()>& change);
    Task<> chooseRange();

    ReadReport m_read;
    SaveReport m_save;
    QString m_scope;
    ReportReader m_reader = ReportReader::self;
    ReportParts m_parts;
    QString m_name;
    QDate m_start;
    QDate m_end;
    bool m_busy = false;
    QString m_message;
    engine::Column* m_body;
    QPointer<engine::TextField> m_nameField;
};

/// One page of a report at its aspect ratio, centred; the wheel with Ctrl zooms, dragging pans
/// and a double click fits the page again. The part of the page in the view is drawn into a
/// picture on a worker, at the size shown, and the view paints the finished picture: until the
/// first one is there it shows the blank sheet, and while a new one is drawn it shows the last one
/// moved and scaled to where the page now is. A later page not laid out yet is awaited.
class ReportPageView : public QWidget {
    Q_OBJECT

public:
    ReportPageView(ReportDocument document, int page, QString description);

    /// Where the page is drawn in the view.
    QRectF pageRect() const;
    /// Whether the last paint showed the page's picture as it is placed now.
    bool drawn() const { return m_drawn; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRectF roomRect() const;
    QSizeF pageSize() const;
    /// Panning moves the page only as far as it keeps the view: a page larger than the view
    /// still covers it, a smaller one stays whole inside it.
    void keepInReach();
    /// Draws a new picture unless the last one, or the one being drawn, fits the page's place.
    void picture();
    Task<> draw();

    ReportDocument m_document;
    int m_index;
    std::shared_ptr<const ReportPage> m_page;
    double m_zoom = 1;
    QPointF m_offset;
    std::optional<QPointF> m_drag;
    /// The picture of the page's part in the view, where in the view it was and where the page
    /// was then.
    QImage m_picture;
    QPointF m_pictureAt;
    QRectF m_pictureRect;
    bool m_drawing = false;
    bool m_drawn = false;
};

/// The pages of a laid-out report, one at a time, and the button that saves the file, which waits
/// for the file when it is still being written.
class ReportPreview : public engine::Column {
    Q_OBJECT

public:
    ReportPreview(ReportDocument document, QString scope, SaveReport save);

    int page() const { return m_page; }
    bool saving() const { return m_saving; }
    const QString& message() const { return m_message; }

    Task<> store();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void show(int page);
    /// The panel under the page takes at most its share of the window's height, and scrolls.
    void capPanel();

    ReportDocument m_document;
    QString m_scope;
    SaveReport m_save;
    int m_page = 0;
    bool m_saving = false;
    QString m_message;
    engine::Column* m_body;
    QPointer<QWidget> m_panel;
};

} // namespace veltram
