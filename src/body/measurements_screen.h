#pragma once

// "Замеры тела": the entry form with the body figure beside it, and the history with its
// progress panel, export, import and sharing.

#include "body/measurement_backup_files.h"
#include "body/measurement_journal.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/focus_handover.h"
#include "widgets/damaged_journal.h"
#include "widgets/journal_undo.h"

#include <QDate>
#include <QPointer>
#include <QSet>

#include <functional>
#include <map>
#include <optional>

namespace veltram {

namespace engine {
class Button;
class FormField;
class Tappable;
class Text;
class TextField;
} // namespace engine

class MeasurementProgress;
class PageLayout;

/// How the form obtains its body fat.
enum class MeasurementFatMode { manual, rfm, savedEstimate };

/// The measurements screen. It reads and changes the journal it is given only through its
/// operations, and files only through `MeasurementBackupFiles`.
class MeasurementsScreen : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        /// The body analytics page, when the opener offers it.
        std::function<QWidget*()> analyticsBuilder;
        /// The form's first date; today without it.
        std::optional<QDate> initialDate;
    };

    MeasurementsScreen(MeasurementJournal& journal, MeasurementBackupFiles backups,
                       Options options);
    ~MeasurementsScreen() override;

    static constexpr int pageSize = 12;

    QDate date() const { return m_date; }
    const QList<BodyMeasurement>& records() const { return m_records; }
    const std::optional<BodyMeasurement>& editing() const { return m_editing; }
    MeasurementFatMode fatMode() const { return m_fatMode; }
    std::optional<RfmSex> sex() const { return m_sex; }
    int page() const { return m_page; }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool loadFailed() const { return m_loadFailed; }
    bool detailsOpen() const;

    /// The derived values of the form, as they stand.
    std::optional<double> metricValue(BodyMetric metric) const;
    BodyValues values() const;
    std::optional<double> bodyFat() const;
    std::optional<BodyFatMethod> bodyFatMethod() const;

    /// Loads the journal again; finishes when it has been shown.
    Task<> load();
    /// Sets a journal that cannot be read aside at the user's wish, and loads again.
    Task<> setDamagedAside();

private:
    // The form (measurement_form.cpp).
    QWidget* buildForm();
    QWidget* metricField(BodyMetric metric);
    QWidget* buildFatFields();
    void rebuildFatMode();
    void setDetailsOpen(bool open);
    void setFatMode(MeasurementFatMode mode);
    void setSex(std::optional<RfmSex> sex);
    void setAdult(bool adult);
    void formChanged();
    void refreshForm();
    void refreshFigure();
    bool validateForm();
    void fillForm(const std::optional<BodyMeasurement>& record);
    Task<> chooseDate();
    void shareDraft();

    // The rest (measurements_screen.cpp).
    QWidget* buildHistory();
    /// Makes the history anew; the keyboard focus in it stays on the same control, or goes on to
    /// the entry that took the place of the one that went.
    void rebuildHistory();
    void fillHistory();
    void restoreHistoryFocus();
    QWidget* entry(const BodyMeasurement& record);
    void setSaving(bool saving);
    void showMessage(const QString& message);
    Task<bool> updateJournal(std::function<Task<QList<BodyMeasurement>>()> operation,
                             QString failure, QString success, JournalUndo::Undo undo = {});
    Task<> save();
    Task<> remove(BodyMeasurement record);
    Task<> exportFile();
    Task<> importFile();
    void shareHistory();
    void shareRecord(const BodyMeasurement& record);
    void scrollToHistory();
    void scrollToForm();
    void openAnalytics();

    MeasurementJournal& m_journal;
    MeasurementBackupFiles m_backups;
    Options m_options;
    JournalUndo m_undo;

    QDate m_date;
    QList<BodyMeasurement> m_records;
    std::optional<BodyMeasurement> m_editing;
    MeasurementFatMode m_fatMode = MeasurementFatMode::manual;
    std::optional<RfmSex> m_sex;
    int m_page = 0;
    bool m_adult = false;
    bool m_loading = true;
    bool m_saving = false;
    bool m_loadFailed = false;
    /// Why the last load failed.
    JournalFailure m_failure;
    int m_loadGeneration = 0;
    /// The history entries opened, by sync identity.
    QSet<QString> m_expanded;

    PageLayout* m_layout;
    QWidget* m_form;
    engine::Text* m_formTitle;
    engine::Button* m_dateButton;
    engine::Text* m_hint;
    std::map<BodyMetric, engine::TextField*> m_fields;
    engine::TextField* m_fatField;
    engine::Tappable* m_detailsHeader;
    engine::Text* m_detailsTitle;
    QWidget* m_details;
    engine::Column* m_sexHolder;
    engine::Column* m_fatModeHolder;
    engine::FormField* m_fatModeField = nullptr;
    engine::Column* m_savedEstimate;
    engine::Column* m_rfm;
    engine::Tappable* m_adultBox;
    engine::Text* m_rfmResult;
    engine::Text* m_rfmMissing;
    engine::Column* m_loadFailure;
    engine::Button* m_retry;
    engine::Button* m_save;
    engine::Button* m_shareDraft;
    engine::Button* m_cancelEdit;
    engine::Column* m_figure;
    engine::Column* m_historyBody;
    engine::Button* m_analytics = nullptr;
    MeasurementProgress* m_progress = nullptr;
    QWidget* m_history;
    /// The entries of the page shown, in order, by sync identity.
    std::vector<std::pair<QString, QPointer<QWidget>>> m_entries;
    /// The control of the history that had the keyboard focus when it was last made anew.
    struct HistoryFocus {
        engine::FocusKey key;
        /// The entry that held it and its place on the page, when one did.
        QString entry;
        int place = -1;
        /// What holds the focus in its place while a save keeps it disabled.
        QPointer<QWidget> standIn;
    };
    std::optional<HistoryFocus> m_historyFocus;
};

} // namespace veltram
