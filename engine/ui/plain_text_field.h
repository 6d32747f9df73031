#pragma once

#include "engine/ui/form_field.h"

#include <QPlainTextEdit>

namespace veltram::engine {

struct PlainTextFieldOptions {
    QString label;
    /// At most this many characters, as `characterCount` counts them; a counter below the field
    /// shows how many are used.
    int limit = 500;
    int minLines = 2;
    int maxLines = 4;
    /// Lines of an error before it is cut; none for the theme's.
    std::optional<int> errorMaxLines;
    /// The counter under the field; without it the limit still holds.
    bool counter = true;
    /// Shown in the empty field while it has the keyboard, once the label is out of the way.
    QString placeholder;
};

/// Text of several lines in the outlined frame, growing with its lines between the two bounds.
class PlainTextField : public FormField {
    Q_OBJECT

public:
    explicit PlainTextField(const PlainTextFieldOptions& options);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }

protected:
    QString check() const override { return {}; }
    void frameTapped() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlainTextField(const PlainTextFieldOptions& options, QPlainTextEdit* editor);
    void edited();
    void fitLines();

    PlainTextFieldOptions m_options;
    QPlainTextEdit* m_editor;
};

/// Text of several lines of at most `limit` characters, counted as `characterCount` counts them:
/// what is typed, pasted or composed beyond the limit is cut before it goes in, so one undo takes
/// back a whole edit. Text that the program sets is cut at its end.
class CharacterLimitedEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CharacterLimitedEdit(int limit, const QString& text = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /// How many characters an insertion in place of the selection may have.
    qsizetype room() const;
    void keepWithin();

    int m_limit;
};

} // namespace veltram::engine
