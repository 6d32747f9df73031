#pragma once

#include "engine/ui/list_tile.h"

namespace veltram {

/// A row with a title, a subtitle and a switch (or a check box) at its end, or a check box before
/// the texts with `boxFirst`; a tap anywhere on it asks for the other value, which the owner gives
/// with `setValue`.
class SwitchTile : public engine::ListTile {
    Q_OBJECT

public:
    SwitchTile(const QString& title, const QString& subtitle, bool value,
               std::function<void(bool wanted)> onChanged, bool checkBox = false,
               bool boxFirst = false);

    bool value() const { return m_value; }
    void setValue(bool value);

private:
    class Mark;

    /// Found by its key: without a meta-object of its own, it cannot be found by its type.
    QWidget* m_mark;
    QString m_subtitle;
    bool m_value;
    bool m_checkBox;
};

} // namespace veltram
