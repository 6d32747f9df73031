#pragma once

#include "engine/ui/flex.h"
#include "widgets/page_layout.h"

namespace veltram {

/// A tool's page: an application bar with the way back and the title over the page's body.
class ToolPage : public engine::Column {
public:
    explicit ToolPage(const QString& title);

protected:
    void setBody(QWidget* body);
};

/// The way back of a page: closes the top page of the nearest navigator.
QWidget* backButton();
/// The widget with that object name, for pages built in one expression.
QWidget* named(QWidget* widget, const QString& name);

/// A page that shows personal data: a `SensitiveAppBar` with the way back over the body.
class SensitivePage : public engine::Column {
    Q_OBJECT

public:
    SensitivePage(const QString& title, QWidget* body);
};

/// Its child at its natural width, or stretched to the full width.
class Stretchable : public engine::Box {
public:
    explicit Stretchable(QWidget* child) : m_child(child) { adopt(child); }

    void setStretched(bool stretched);

protected:
    int naturalWidth() const override { return engine::naturalWidthOf(m_child); }
    int arrange(const engine::LayoutPass& pass) const override;

private:
    QWidget* m_child;
    bool m_stretched = false;
};

/// Empty room of a height that can change.
QWidget* verticalGap(int height);

struct ValueGridOptions {
    /// Every cell of a row as tall as the row's tallest.
    bool evenRows = false;
};

/// Lays out a value grid: as many equal columns as `columnsFor` gives for its width.
class ValueGrid : public engine::Flex {
public:
    ValueGrid(std::function<int(int width)> columnsFor, int columnGap, int rowGap,
              ValueGridOptions options = {});

protected:
    int naturalWidth() const override { return lineWidth(); }
    int arrange(const engine::LayoutPass& pass) const override;

private:
    std::function<int(int)> m_columnsFor;
    int m_columnGap;
    int m_rowGap;
    ValueGridOptions m_options;
};

} // namespace veltram
