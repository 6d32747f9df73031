#pragma once

#include "engine/ui/box.h"

#include <QPointer>

namespace veltram::engine {

/// Its child in the middle, at most `maxWidth` wide and as high as the child is at that width;
/// nothing while the child is hidden.
class Centred : public Box {
    Q_OBJECT

public:
    /// The width it asks for: the child's natural width up to `maxWidth`, or all of `maxWidth`, as
    /// a bar across its page does.
    enum class Asks { childWidth, maxWidth };

    Centred(QWidget* child, int maxWidth, Asks asks = Asks::childWidth);

protected:
    int naturalWidth() const override;
    int arrange(const LayoutPass& pass) const override;

private:
    QPointer<QWidget> m_child;
    int m_maxWidth;
    Asks m_asks;
};

} // namespace veltram::engine
