#pragma once

#include "engine/ui/text_style.h"

#include <QHash>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace veltram {

/// Plain text the reader can select with the mouse and copy, however long: it is laid out once
/// per width as one document, never read as markup, and follows the text scale.
class SelectableText : public QWidget {
    Q_OBJECT

public:
    /// A style without a colour takes the theme's text colour.
    explicit SelectableText(const QString& text, const engine::TextStyle& style);

    QString text() const { return m_document.toPlainText(); }
    QString selectedText() const;
    void selectAll();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The width asked for until a layout gives one.
    static constexpr int naturalWidth = 600;
    static constexpr int rememberedWidths = 8;

    void applyStyle();
    /// Lays the document out at `width`, unless it is laid out at that width already.
    void layOut(int width) const;
    int positionAt(const QPointF& point) const;

    /// A text laid out in one style, shared by the widgets that show a long one: a page that is
    /// made again while the old one goes keeps the layout.
    struct Laid;

    /// The one already laid out for a long text in that style, or a new one.
    static std::shared_ptr<Laid> laidOut(const QString& text, const engine::TextStyle& style);

    engine::TextStyle m_style;
    std::shared_ptr<Laid> m_laid;
    QTextDocument& m_document;
    int m_anchor = 0;
    int m_position = 0;
};

} // namespace veltram
