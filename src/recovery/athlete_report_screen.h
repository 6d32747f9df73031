#pragma once

#include "engine/ui/flex.h"
#include "recovery/report_document.h"

#include <QDate>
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
