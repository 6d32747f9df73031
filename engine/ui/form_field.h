#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/icons.h"

namespace veltram::engine {

class Text;

/// What stands around the input of a field.
struct FieldDecoration {
    QString label;
    /// An explanation below the field, shown while there is no error.
    QString helper;
    AnyIcon prefixIcon;
    /// After the input: a unit, an icon or a button.
    AnyIcon suffix;
    /// Lines of an error before it is cut; none for the theme's.
    std::optional<int> errorMaxLines;
};

/// An input in the theme's outlined frame, with a label that floats while the input is focused or
/// filled, and room for an error below. A form is the fields under a widget.
class FormField : public Column {
    Q_OBJECT

public:
    /// Runs the field's validator and shows its answer; true when the field is valid.
    bool validate();

    /// Changes the label that the frame shows; the accessible name stays as it was given.
    void setLabel(const QString& label);

    /// Empty when there is none.
    const QString& errorText() const { return m_error; }
    void setErrorText(const QString& error);

protected:
    FormField(const FieldDecoration& decoration, QWidget* input);

    /// The error text for the present value; empty when it is valid.
    virtual QString check() const = 0;
    /// The frame was clicked beside the input.
    virtual void frameTapped() {}

    QWidget* frame() const;
    void setFilled(bool filled);

    /// From now on a counter under the field shows how many of `limit` characters are used.
    void showCounter(int limit);
    /// Tells the counter, if there is one, the field's present text.
    void countCharacters(const QString& text);

private:
    class Frame;

    void showNote();

    QString m_helper;
    std::optional<int> m_errorMaxLines;
    QString m_error;
    QWidget* m_input;
    Frame* m_frame;
    Column* m_notes;
    Text* m_counter = nullptr;
    int m_limit = 0;
};

} // namespace veltram::engine
