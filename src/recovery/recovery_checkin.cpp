/*
 * Builds the check-in sheet of one day, where a score is picked, sleep is typed or confirmed, and
 * the entry is saved or deleted. Taps change m_form and then call refresh, which brings the
 * widgets in line with the form, m_saving and m_error. The text of the two sleep fields goes the
 * other way and is read into the form only when submit starts. submit then asks the form for an
 * entry, hands it to the journal and closes the route with the result that openRecoveryCheckin
 * awaits. A refusal or failure keeps the sheet open with a message.
 */
#include "recovery/recovery_checkin.h"

#include "data/browser_records.h"
#include "engine/runtime/errors.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "recovery/recovery_checkin_form.h"
#include "recovery/recovery_journal.h"
#include "recovery/recovery_texts.h"
#include "widgets/breaking_row.h"
#include "widgets/confirm_action.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/switch_tile.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace veltram {
namespace {

using namespace engine;

// Shown for a StateError: the form rests on data that no longer holds, so the text asks to reopen
// it instead of retrying.
constexpr auto changedElsewhere = "Данные изменились. Закройте форму и обновите экран.";
constexpr auto notSaved = "Не удалось сохранить отметку. Повторите попытку.";

/// A square with the score's digit; the form marks the chosen one.
class ScoreTile : public Tappable {
public:
    // The label in words goes into the tooltip and the accessible name, since the digit alone does
    // not say which end of the scale is good. The closing stateChanged call paints the first
    // colours, once m_digit exists.
    ScoreTile(int score, Action onTap) : Tappable(std::move(onTap)) {
        setObjectName("recovery-score-" + QString::number(score));
        setToolTip(wellbeingLabel(score));
        setAccessibleName(QString::number(score) + ". " + wellbeingLabel(score));
        m_digit = new Text(QString::number(score), textTheme().titleLarge);
        setContent(centered(m_digit));
        stateChanged();
    }

protected:
    void stateChanged() override {
        // A state change that arrives before the digit is made has nothing to paint; the
        // constructor's own call makes up for it.
        if (!m_digit)
            return;
        const ColorScheme& colors = colorScheme();
        const bool chosen = isSelected();
        setSurface({.color = chosen ? colors.primary : colors.surfaceContainerHigh,
                    .radius = 12,
                    .border = {chosen ? colors.primary : colors.outlineVariant}});
        // Disabled is tested before chosen, so during a save the chosen tile keeps its primary
        // surface but shows its digit in the disabled colour.
        const QColor content = !isEnabled() ? colors.disabledContent()
                               : chosen     ? colors.onPrimary
                                            : colors.onSurface;
        m_digit->setTextStyle(textTheme().titleLarge.withColor(content));
        setInk(Ink::of(chosen ? colors.onPrimary : colors.onSurface));
    }

private:
    Text* m_digit = nullptr;
};

/// Five tiles in a row, each a fifth of the width less the gaps, within 36 to 64.
class ScoreTiles : public Box {
public:
    explicit ScoreTiles(const std::vector<ScoreTile*>& tiles) : m_tiles(tiles) {
        for (ScoreTile* tile : tiles)
            adopt(tile);
    }

protected:
    static constexpr int gap = 6;

    // Takes off the four gaps, then divides in whole pixels: a width of 320 gives (320 - 24) / 5 =
    // 59, while 360 gives 67 and is held at 64.
    static int side(int width) { return std::clamp((width - 4 * gap) / 5, 36, 64); }

    int naturalWidth() const override { return 5 * 64 + 4 * gap; }

    int arrange(const LayoutPass& pass) const override {
        const int width = side(pass.width());
        // A narrow strip shrinks the tiles in width but not below 51 in height: 240 makes them 43
        // by 51.
        const int height = std::max(51, width);
        int x = 0;
        for (ScoreTile* tile : m_tiles) {
            pass.place(tile, {x, 0, width, height});
            x += width + gap;
        }
        return height;
    }

private:
    std::vector<ScoreTile*> m_tiles;
};

TextField* sleepField(const QString& label) {
    auto* field = new TextField({.label = label, .placeholder = "00", .labelAbove = true});
    QLineEdit* editor = field->editor();
    // The length cap and the validator admit up to two digits but check no range: "99" can be
    // typed and is refused by typedSleep on submit. The validator is a child of the editor and is
    // deleted with it.
    editor->setMaxLength(2);
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), editor));
    editor->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

Task<bool> confirmDelete(const QWidget* context) {
    return confirmAction(context, {.title = "Удалить отметку?",
                                   .text = "Записи в дневниках энергии и тренировок сохранятся.",
                                   .action = "Удалить",
                                   .confirmKey = "dialogConfirm",
                                   .cancelKey = "dialogCancel",
                                   .destructive = true});
}

class RecoveryCheckin : public Column {
public:
    // Creates the widgets once and leaves what varies to refresh. The widget pointers have no
    // initial value, so refresh may run only after the last of them is set, and showFields only
    // after both sleep fields exist.
    RecoveryCheckin(const TypedRoute<bool>& route, RecoveryDay day, RecoveryJournal& journal,
                    QString scope)
        : Column({}, {.spacing = 12, .padding = insets(20, 8)}), m_route(route),
          m_form(std::move(day)), m_journal(journal), m_scope(std::move(scope)) {
        setObjectName("recoveryCheckin");
        const ColorScheme& colors = colorScheme();
        const TextStyle note = textTheme().bodySmall.withColor(colors.onSurfaceVariant);
        auto* date = new Text(recoveryDate(m_form.day().date), textTheme().titleLarge);
        date->markAsHeading();
        add(date);
        add(new Text("Как вы себя чувствуете?", textTheme().titleSmall));
        std::vector<ScoreTile*> tiles;
        for (int score = 1; score <= 5; ++score) {
            auto* tile = new ScoreTile(score, [this, score] {
                if (m_saving)
                    return;
                m_form.setScore(score);
                m_error.reset();
                refresh();
            });
            m_tiles.push_back(tile);
            tiles.push_back(tile);
        }
        add(new ScoreTiles(tiles));
        m_scoreNote = new Text({}, note);
        add(m_scoreNote);
        add(new Divider);
        add(new Text("Сон за сутки", textTheme().titleSmall));
        m_sleep = new Text({}, textTheme().bodyMedium.withColor(colors.onSurfaceVariant));
        m_sleep->setObjectName("recovery-sleep");
        add(m_sleep);
        // confirmPending changes the form alone, so showFields must copy the new time into the
        // editors. refresh then hides this button, because manual entry is now on.
        m_confirm = new OutlinedButton(new IllustratedIcon(Glyph::moon, 18), {}, [this] {
            m_form.confirmPending();
            m_error.reset();
            showFields();
            refresh();
        });
        m_confirm->setObjectName("recovery-confirm");
        m_confirmRow = new Row({m_confirm});
        add(m_confirmRow);
        m_manual = new SwitchTile("Указать сон вручную", {}, m_form.manual(), [this](bool wanted) {
            m_form.setManual(wanted);
            // An earlier refusal may not fit the changed input, so it is cleared before the
            // redraw.
            m_error.reset();
            refresh();
        });
        m_manual->setObjectName("recovery-manual");
        add(m_manual);
        m_hours = sleepField("Часы");
        m_hours->setObjectName("recovery-hours");
        m_minutes = sleepField("Минуты");
        m_minutes->setObjectName("recovery-minutes");
        QLineEdit* minutes = m_minutes->editor();
        // The minutes editor is also the context of the connection, which ends it when that editor
        // is destroyed.
        QObject::connect(m_hours->editor(), &QLineEdit::returnPressed, minutes,
                         [minutes] { minutes->setFocus(Qt::TabFocusReason); });
        showFields();
        m_typed = new Column(
            {new BreakingRow({{m_hours}, {m_minutes}},
                             {.breakAt = 240, .spacing = 12, .stackedSpacing = 12}),
             new Text("Для этого отчёта берём указанное время. Дневник энергии не изменится.",
                      note)},
            {.spacing = 8});
        add(m_typed);
        m_errorText = new Text({}, textTheme().bodyMedium.withColor(colors.error));
        m_errorText->setObjectName("recovery-error");
        add(m_errorText);
        m_save = new FilledButton("Сохранить отметку", [this] { spawn(submit(false)); });
        m_save->setObjectName("recovery-save");
        add(new Row({expanded(m_save)}));
        // Closes without a value, which keeps a dismissal apart from the true of a save and the
        // false of a delete.
        m_cancel = new TextButton("Отмена", [this] { m_route->close(); });
        m_cancel->setObjectName("recovery-cancel");
        m_delete = new TextButton("Удалить", [this] { spawn(submit(true)); });
        m_delete->setObjectName("recovery-delete");
        m_delete->setColors(colors.error);
        // Deleting needs a stored entry, so submit(true) can count on the day having one.
        m_delete->setVisible(m_form.day().entry.has_value());
        add(new Row({m_cancel, spacer(), m_delete}, {.spacing = 8}));
        // While saving the sheet stays; what was typed is not lost to a stray Esc.
        m_route->addPopGuard(this, [this] { return m_saving; });
        refresh();
    }

private:
    // Kept apart from refresh, which also runs after score taps and errors. At those moments the
    // form's copy may be older than the typed text and would overwrite it.
    void showFields() {
        m_hours->setText(m_form.hours());
        m_minutes->setText(m_form.minutes());
    }

    // Sets every state that depends on the form, the error or a running save, so it must follow
    // each change to them. It leaves the text of the sleep fields alone.
    void refresh() {
        const std::optional<int> score = m_form.score();
        for (int i = 0; i < int(m_tiles.size()); ++i) {
            // Tile i stands for score i + 1. An empty score equals no number, so no tile is
            // selected before the first choice.
            m_tiles[std::size_t(i)]->setSelected(score == i + 1);
            m_tiles[std::size_t(i)]->setEnabled(!m_saving);
        }
        m_scoreNote->setText(score ? wellbeingLabel(*score) : "1 — очень плохо, 5 — отлично");
        m_sleep->setText(m_form.sleepSentence());
        const std::optional<int> pending = m_form.pendingSleep();
        // The row goes with its button, so that no empty line stands in the form.
        m_confirmRow->setVisible(!m_form.manual() && pending.has_value());
        if (pending)
            m_confirm->setLabel("Подтвердить " + sleepLabel(pending));
        m_confirm->setEnabled(!m_saving);
        // confirmPending turns manual entry on without a touch of the switch, so its value is set
        // from the form here.
        m_manual->setValue(m_form.manual());
        m_manual->setEnabled(!m_saving);
        m_typed->setVisible(m_form.manual());
        m_hours->setEnabled(!m_saving);
        m_minutes->setEnabled(!m_saving);
        m_errorText->setText(m_error.value_or(QString()));
        m_errorText->setVisible(m_error.has_value());
        m_save->setLabel(m_saving ? "Сохраняем…" : "Сохранить отметку");
        m_save->setEnabled(!m_saving);
        m_cancel->setEnabled(!m_saving);
        m_delete->setEnabled(!m_saving);
    }

    // Saves the form, or deletes the entry when `remove` is set. `next` stays empty for a delete,
    // and that emptiness is what tells the journal call apart from a save.
    Task<> submit(bool remove) {
        if (m_saving)
            co_return;
        // The form learns of the typed text only here, so this must come before entry(), which
        // reads its own copies.
        m_form.setHours(m_hours->text());
        m_form.setMinutes(m_minutes->text());
        std::optional<RecoveryEntry> next;
        if (remove) {
            const bool confirmed = co_await guarded(this, confirmDelete(this));
            if (!confirmed)
                co_return;
        } else {
            std::variant<RecoveryEntry, QString> entry = m_form.entry();
            if (const QString* refused = std::get_if<QString>(&entry)) {
                // A refusal returns before m_saving is set, so the fields stay editable beside the
                // message.
                m_error = *refused;
                refresh();
                co_return;
            }
            next = std::get<RecoveryEntry>(entry);
        }
        // Set after the last early return, since only the failure path below clears it again.
        // refresh then disables the controls.
        m_saving = true;
        m_error.reset();
        refresh();
        QString failure;
        try {
            // The profile may have changed while the sheet or the delete dialog was open, so the
            // scope is compared right before the write. A mismatch joins the other StateErrors
            // below.
            if (activeRecordScope() != m_scope)
                throw StateError("Профиль изменился");
            RecoveryJournal& journal = m_journal;
            // Passes the entry the form was opened with along with the new one, not a fresh
            // reading of the day.
            co_await guarded(this, journal.replace(m_form.day().entry, next));
            m_route.close(!remove);
            co_return;
        } catch (const StateError&) {
            failure = changedElsewhere;
        } catch (const Error&) {
            failure = notSaved;
        }
        // Reached only on failure: controls come back to life with the typed text still in place
        // for another attempt.
        m_saving = false;
        m_error = failure;
        refresh();
    }

    TypedRoute<bool> m_route;
    RecoveryCheckinForm m_form;
    // Held by reference, so the journal must outlive the open sheet.
    RecoveryJournal& m_journal;
    // The record scope given at opening, compared with the active one before a write.
    QString m_scope;
    bool m_saving = false;
    std::optional<QString> m_error;

    // In score order from 1 to 5, which refresh relies on to match index and score.
    std::vector<ScoreTile*> m_tiles;
    Text* m_scoreNote;
    Text* m_sleep;
    OutlinedButton* m_confirm;
    Row* m_confirmRow;
    SwitchTile* m_manual;
    TextField* m_hours;
    TextField* m_minutes;
    Column* m_typed;
    Text* m_errorText;
    FilledButton* m_save;
    TextButton* m_cancel;
    TextButton* m_delete;
};

} // namespace

Task<std::optional<bool>> openRecoveryCheckin(const QWidget* context, RecoveryDay day,
                                              RecoveryJournal& journal, QString scope) {
    // The builder captures this pointer, because capturing the reference by value would copy the
    // journal itself. The day and scope are copied, so the builder does not depend on the
    // parameters.
    RecoveryJournal* store = &journal;
    const TypedRoute<bool> sheet = showBottomSheet<bool>(
        context,
        [day, store, scope](const TypedRoute<bool>& route) -> QWidget* {
            return new ScrollView(new RecoveryCheckin(route, day, *store, scope));
        },
        {.dragHandle = true, .maxHeightFactor = 1});
    co_return co_await sheet.result();
}

} // namespace veltram
