#pragma once

#include "engine/ui/icons.h"
#include "engine/ui/tappable.h"

namespace veltram::engine {

class Text;

struct ListTileOptions {
    AnyIcon leading;
    QString title;
    QString subtitle;
    AnyIcon trailing;
    /// Without it the row only shows its content and takes no input.
    Action onTap;
    bool selected = false;

    TextStyle titleStyle = textTheme().bodyLarge.withColor(colorScheme().onSurface);
    TextStyle subtitleStyle = textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant);
    QColor iconColor = colorScheme().onSurfaceVariant;
    /// Of the texts and icons while the row is selected.
    QColor selectedColor = colorScheme().primary;
    QColor selectedFill;
    qreal radius = 0;
    int minHeight = 48;
    QMargins padding{16, 8, 16, 8};
    /// Between the leading icon, the texts and the trailing icon.
    int spacing = 16;
};

/// A row of a list: `new ListTile({.leading = Icons::info, .title = title, .onTap = open})`.
class ListTile : public Tappable {
    Q_OBJECT

public:
    explicit ListTile(ListTileOptions options);

    const QString& title() const;
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setTitleStyle(const TextStyle& style);

protected:
    void stateChanged() override;
    bool hitButton(const QPoint& position) const override;

private:
    ListTileOptions m_options;
    Text* m_title;
    Text* m_subtitle;
};

} // namespace veltram::engine
