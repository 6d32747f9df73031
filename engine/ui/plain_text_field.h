#pragma once

#include "engine/ui/form_field.h"

class QPlainTextEdit;

namespace veltram::engine {

class Text;

struct PlainTextFieldOptions {
    QString label;
    /// At most this many UTF-16 units; a counter below the field shows how many are used.
    int limit = 500;
    int minLines = 2;
    int maxLines = 4;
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

private:
    PlainTextField(const PlainTextFieldOptions& options, QPlainTextEdit* editor);
    QString counterText(qsizetype count) const;
    void edited();
    void fitLines();

    PlainTextFieldOptions m_options;
    QPlainTextEdit* m_editor;
    Text* m_counter;
};

} // namespace veltram::engine
