#pragma once

#include "engine/runtime/notifier.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "library/reading_places.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace veltram {

/// The sheet "Места и заметки" of the article reader: the marked places and notes of one
/// material, which it marks, writes, edits and deletes through the store. It closes with the mark
/// the user picks, and removes itself once its reader is gone (`alive` false).
class ReadingMarks : public engine::Column {
public:
    static constexpr int noteLimit = 1000;

    ReadingMarks(engine::TypedRoute<ReadingMark> route, ReadingPlaceStore store, ReadingMark here,
                 std::shared_ptr<engine::ValueNotifier<bool>> alive, bool compose);
    ~ReadingMarks() override;

    /// Opens the sheet over `context` and gives the picked mark, or none.
    static Task<std::optional<ReadingMark>> show(const QWidget* context, ReadingPlaceStore store,
                                                 ReadingMark here,
                                                 std::shared_ptr<engine::ValueNotifier<bool>> alive,
                                                 bool compose);

    bool writing() const { return m_writing; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QList<ReadingMark>>& marks() const { return m_marks; }
    /// The place of `here` is stored already as a plain place.
    bool alreadyMarked() const;
    QPlainTextEdit* noteEditor() const { return m_editor; }

private:
    using Operation = std::function<Task<ReadingPlaces>()>;

    Task<> update(Operation operation, bool close = false);
    void load();
    void write(std::optional<ReadingMark> note);
    void save();
    void hide();
    void rebuild();
    QWidget* markEntry(const ReadingMark& mark);

    engine::TypedRoute<ReadingMark> m_route;
    ReadingPlaceStore m_store;
    ReadingMark m_here;
    std::shared_ptr<engine::ValueNotifier<bool>> m_alive;
    bool m_writing;
    QString m_noteText;
    std::optional<ReadingMark> m_edited;
    std::optional<QString> m_error;
    std::optional<QString> m_deleting;
    std::optional<QList<ReadingMark>> m_marks;
    bool m_busy = false;
    QPointer<QPlainTextEdit> m_editor;
};

} // namespace veltram
