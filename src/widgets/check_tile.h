#pragma once

#include "engine/ui/list_tile.h"

namespace veltram {

/// A row with a check box before a title and a subtitle; a tap anywhere on it asks for the other
/// value, which the owner gives with `setValue`.
class CheckTile : public engine::ListTile {
    Q_OBJECT

public:
    CheckTile(const QString& title, const QString& subtitle, bool value,
              std::function<void(bool wanted)> onChanged);

    bool value() const { return m_value; }
    void setValue(bool value);

private:
    class Box;

    QWidget* m_box;
    QString m_subtitle;
    bool m_value;
};

} // namespace veltram
