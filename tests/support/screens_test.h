#pragma once

#include "engine/ui/list_tile.h"
#include "engine/ui/text_field.h"
#include "tests/support/window_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

namespace veltram::test {

/// Drives the fields of a form the way a user does.
class FormFixture : public WindowFixture {
protected:
    void type(const QString& key, const QString& text) const {
        auto* field = qobject_cast<engine::TextField*>(visible(key));
        ASSERT_TRUE(field) << key.toStdString();
        QLineEdit* editor = field->editor();
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Key events that carry their text, which QTest::keyClicks does only for ASCII.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(editor, &press);
        }
        settle();
    }

    /// Opens the drop-down of that key and picks the entry that reads so.
    void choose(const QString& key, const QString& entry) const {
        QWidget* field = visible(key);
        ASSERT_TRUE(field) << key.toStdString();
        if (auto* page = scrollAreaAbove(field))
            page->ensureWidgetVisible(field);
        settle();
        click(field);
        settle();
        QWidget* menu = navigator().topRoute();
        engine::ListTile* tile = nullptr;
        for (engine::ListTile* candidate : menu->findChildren<engine::ListTile*>())
            if (candidate->title() == entry)
                tile = candidate;
        ASSERT_TRUE(tile) << entry.toStdString();
        menu->findChild<QScrollArea*>()->ensureWidgetVisible(tile);
        settle();
        click(tile);
        settle();
    }

    void tap(const QString& key) const {
        QWidget* target = visible(key);
        ASSERT_TRUE(target) << key.toStdString();
        if (auto* page = scrollAreaAbove(target))
            page->ensureWidgetVisible(target);
        settle();
        // What settled may have built the page again: tap the control that shows now.
        target = visible(key);
        ASSERT_TRUE(target) << key.toStdString();
        click(target);
        settle();
    }

    /// The texts of the visible Text widgets under `root`, in tree order.
    static QStringList textsUnder(const QWidget* root) {
        QStringList texts;
        if (!root)
            return texts;
        for (const engine::Text* text : root->findChildren<engine::Text*>())
            if (text->isVisible())
                texts.push_back(text->text());
        return texts;
    }

    static QScrollArea* scrollAreaAbove(QWidget* widget) {
        for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(above))
                return area;
        return nullptr;
    }
};

} // namespace veltram::test
