#pragma once

#include "engine/ui/form_field.h"

#include <functional>

class QLineEdit;

namespace veltram::engine {

struct TextFieldOptions {
    QString label;
    QString text;
    /// Shown in the empty field once the label is out of the way.
    QString placeholder;
    QString helper;
    /// The label stays above the input also while the field is empty and unfocused.
    bool labelAbove = false;
    AnyIcon prefixIcon;
    AnyIcon suffix;
    /// At most this many characters, kept as `limitCharacters` keeps them.
    std::optional<int> limit;
    /// With a limit, a counter under the field shows how many characters are used.
    bool counter = true;
    /// Gives the error text for a value, or an empty one. Run by `validate`.
    std::function<QString(const QString& text)> validator;
    /// Told of the user's edits, not of `setText`.
    std::function<void(const QString& text)> onChanged;
    std::function<void()> onSubmitted;
};

/// One line of text: `new TextField({.label = "Никнейм", .validator = checkLogin})`.
class TextField : public FormField {
    Q_OBJECT

public:
    explicit TextField(const TextFieldOptions& options);

    QString text() const;
    void setText(const QString& text);
    /// The hint of `TextFieldOptions::placeholder`, which shows only once the label is out of
    /// the way; the editor's own placeholder text is the field's to set.
    void setPlaceholder(const QString& text);

    /// For the rest: echo mode, read-only, maximum length, input hints.
    QLineEdit* editor() const { return m_editor; }

protected:
    QString check() const override;

private:
    TextField(const TextFieldOptions& options, QLineEdit* editor);

    QLineEdit* m_editor;
    std::function<QString(const QString&)> m_validator;
};

/// Keeps the line at most `limit` characters long, counted as `characterCount` counts them, the way
/// `QLineEdit::setMaxLength` keeps it within UTF-16 units: what is typed or pasted beyond the limit
/// is cut. It takes the editor's validator, which must have none of its own.
void limitCharacters(QLineEdit* editor, int limit);

} // namespace veltram::engine
