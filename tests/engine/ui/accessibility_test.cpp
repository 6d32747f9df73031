/*
 * Checks what a screen reader and the keyboard meet in the engine's widgets: names, roles and
 * states in the accessibility tree, spoken announcements, and where the focus goes after a dialog
 * or a rebuild. A test builds a small window, acts on it, lets events run where focus or rebuilt
 * parts have to settle, and then asks the accessible interfaces or the focus widget. Rebuilt
 * controls are new widgets that share an object name, called the key, with the old ones, and that
 * name ties them together.
 */
#include "engine/ui/accessibility.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/single_child.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "tests/support/themed.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <vector>

namespace veltram::engine {
namespace {

using test::TestWindow;

/// Records the notifications that appear: each is one announcement to assistive technology.
class Announcements : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so a status line is
    // caught in whatever window it appears.
    Announcements() { qApp->installEventFilter(this); }
    ~Announcements() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(Announcements)

    QStringList heard;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Null for objects that are no widgets, whose events pass through here too.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The name is read at the moment of showing, so a status line must have its words before
        // it appears. One that only changes its text while visible is not counted.
        if (event->type() == QEvent::Show && widget && widget->objectName() == "veltramLiveStatus")
            heard << QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        // Listening only: returning true would keep the event from its widget.
        return false;
    }
};

class AccessibilityTest : public testing::Test {
protected:
    QStringList announced() const { return m_announcements.heard; }

    /// Every interface a screen reader reaches from `root` by walking the tree.
    static std::vector<QAccessibleInterface*> tree(QAccessibleInterface* root) {
        // The root comes first and each child is followed by all that is below it, which is the
        // order of a walk through the tree.
        std::vector<QAccessibleInterface*> found{root};
        for (int index = 0; index < root->childCount(); ++index) {
            // An interface may have no child to give for an index, so null is passed over.
            if (QAccessibleInterface* child = root->child(index)) {
                const auto below = tree(child);
                found.insert(found.end(), below.begin(), below.end());
            }
        }
        return found;
    }
    // A widget also counts as reached when only something inside it is in the tree. A false result
    // therefore says that neither the widget nor any part of it can be found.
    static bool reaches(QWidget* root, const QWidget* widget) {
        const auto all = tree(QAccessible::queryAccessibleInterface(root));
        return std::ranges::any_of(all, [widget](QAccessibleInterface* interface) {
            auto* object = qobject_cast<QWidget*>(interface->object());
            // Null when an interface stands for no widget; such nodes are left out of the
            // comparison.
            return object && (object == widget || widget->isAncestorOf(object));
        });
    }

private:
    Announcements m_announcements;
    test::ScopedReducedAnimations m_noAnimations;
};

/// A widget that paints a document, as the library's article does.
class PaintedDocument : public QWidget {
public:
    PaintedDocument() {
        QTextCursor cursor(&m_document);
        QTextBlockFormat heading;
        heading.setHeadingLevel(2);
        cursor.setBlockFormat(heading);
        cursor.insertText("Ферритин");
        // The plain format is passed on purpose: a new block otherwise takes over the format
        // before it, and this paragraph would be a level 2 heading as well. The block after it
        // inherits the plain one.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText("Запасы железа в организме.");
        cursor.insertBlock();
        cursor.insertText("Сдавайте анализ утром.");
        // The document and the block rectangles are handed over as functions that are asked later,
        // so both must stay valid as long as the widget. Each block gets a strip 20 pixels high:
        // block 2 starts at 40 and the three fill the 60 pixels set below.
        exposeTextDocument(this, {.document = [this] { return &m_document; },
                                  .blockRect =
                                      [](const QTextBlock& block) {
                                          return QRectF(0, block.blockNumber() * 20, 200, 20);
                                      }});
        setMinimumSize(200, 60);
    }
    QTextDocument m_document;
};

TEST_F(AccessibilityTest, APaintedDocumentIsReadAsItsHeadingsAndParagraphs) {
    auto* article = new PaintedDocument;
    const TestWindow window(article);
    QAccessibleInterface* document = QAccessible::queryAccessibleInterface(article);
    ASSERT_EQ(document->role(), QAccessible::Document);
    ASSERT_EQ(document->childCount(), 3);

    QAccessibleInterface* heading = document->child(0);
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name), "Ферритин");
    // The way up has to match the way down, or a reader could not leave the heading again.
    EXPECT_EQ(heading->parent(), document);
    const struct {
        int block;
        QString text;
    } paragraphs[] = {{1, "Запасы железа в организме."}, {2, "Сдавайте анализ утром."}};
    for (const auto& [block, text] : paragraphs) {
        QAccessibleInterface* paragraph = document->child(block);
        EXPECT_EQ(paragraph->role(), QAccessible::Paragraph);
        ASSERT_NE(paragraph->textInterface(), nullptr);
        // The end lies far beyond the text. The answer must stop at the end of this paragraph and
        // not run on into the next one.
        EXPECT_EQ(paragraph->textInterface()->text(0, 1000), text);
        EXPECT_EQ(paragraph->textInterface()->characterCount(), text.size());
        EXPECT_EQ(document->indexOfChild(paragraph), block);
        // The block rectangle is given in the widget's coordinates, but the interface answers in
        // those of the screen.
        EXPECT_EQ(paragraph->rect().topLeft(), article->mapToGlobal(QPoint(0, block * 20)));
    }

    // A search that finds "анализ" moves the reading point there, and only there.
    const int found = article->m_document.findBlockByNumber(2).position() + 9;
    // The position counts from the start of the document, the cursor of a paragraph from its own
    // start. "Сдавайте " is 9 characters long, so the cursor in block 2 ends up at 9.
    moveReadingPoint(article, found);
    EXPECT_EQ(document->child(2)->textInterface()->cursorPosition(), 9);
    EXPECT_EQ(document->child(1)->textInterface()->cursorPosition(), 0);
}

TEST_F(AccessibilityTest, AnAnnouncementIsANotificationThatAppearsEachTime) {
    auto* line = new Text("Готово");
    const TestWindow window(line);
    announce(line, "Пауза закончилась");
    // The same words again must be heard again, so the status has to be shown anew rather than
    // keep its text. The blank message after it is not announced at all.
    announce(line, "Пауза закончилась");
    announce(line, "  ");
    EXPECT_EQ(announced(), QStringList({"Пауза закончилась", "Пауза закончилась"}));
    // It takes no room and nothing of the pointer or the keyboard.
    auto* status = window.findChild<QWidget*>("veltramLiveStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(status)->role(), QAccessible::Notification);
    EXPECT_EQ(status->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(status->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(AccessibilityTest, ALiveTextIsReadOutWhenItAppearsAndWhenItChanges) {
    auto* error = new Text("Неверный пароль");
    error->markAsLive();
    // Hidden before the window opens, so that opening it announces nothing and the later show is
    // the first appearance.
    error->hide();
    auto* quiet = new Text("Подсказка");
    const TestWindow window(new Column({error, quiet}));
    EXPECT_TRUE(announced().isEmpty());
    error->show();
    error->setText("Нет связи с сервером");
    quiet->setText("Другая подсказка");
    error->hide();
    error->setText("Не прочитано, пока скрыто");
    // Five steps give two announcements: appearing and changing while visible. The label that is
    // not live, the hiding and the change while hidden add none.
    EXPECT_EQ(announced(), QStringList({"Неверный пароль", "Нет связи с сервером"}));
}

TEST_F(AccessibilityTest, ALiveTextRebuiltWithTheSameWordsSaysNothing) {
    auto* slot = new Column;
    const TestWindow window(slot);
    const auto rebuild = [slot](const QString& words) {
        slot->clear();
        auto* line = new Text(words);
        // The key stays the same while the widget is new each time, so a line cannot know by
        // itself that its words were already read out.
        line->setObjectName("accountSignedIn");
        line->markAsLive();
        slot->add(line);
        QApplication::processEvents();
        return line;
    };
    rebuild("Вы вошли в аккаунт");
    rebuild("Вы вошли в аккаунт");
    rebuild("Вы вошли в аккаунт");
    EXPECT_EQ(announced(), QStringList({"Вы вошли в аккаунт"}));
    // Other words in its place are a change; a line that comes back after it was hidden is too.
    Text* line = rebuild("Не удалось выйти из аккаунта");
    line->hide();
    line->show();
    // Shown again with what holds it, it says nothing.
    slot->hide();
    slot->show();
    EXPECT_EQ(announced(), QStringList({"Вы вошли в аккаунт", "Не удалось выйти из аккаунта",
                                        "Не удалось выйти из аккаунта"}));
    // Once gone, the same words that appear later are new again.
    slot->clear();
    // Here the slot stays empty while the event loop turns. In rebuild the new line follows the
    // clearing at once, which is what makes it a replacement and not a new message.
    QApplication::processEvents();
    QApplication::processEvents();
    rebuild("Вы вошли в аккаунт");
    EXPECT_EQ(announced().size(), 4);
    EXPECT_EQ(announced().last(), "Вы вошли в аккаунт");
}

TEST_F(AccessibilityTest, ARowWithoutANameSaysWhatItShowsAndADialogItsTitle) {
    auto* fold = new Tappable({}, new Row({new Text("Упражнений · 1"), new Text("Подходов · 3"),
                                           new Icon(Icons::arrowDown)}));
    auto* named = new Tappable({}, new Text("Перед курсом ААС"));
    // A name given explicitly wins over the text inside.
    named->setAccessibleName("Выбрать анализ");
    auto* button = new FilledButton(Icons::addCircle, "Записать замер");
    auto* navigator = new Navigator;
    navigator->push(std::make_unique<PageRoute>(
        [&](QWidget*) {
            return new Column({fold, named, button});
        },
        "/"));
    const TestWindow window(navigator, {800, 600});
    QApplication::processEvents();

    // The name is put together from the two texts with a comma between them, and the icon adds
    // nothing to it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(fold)->text(QAccessible::Name),
              "Упражнений · 1, Подходов · 3");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Name),
              "Выбрать анализ");
    // A labelled button is one node: its label and icon are no parts of their own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->childCount(), 0);

    QWidget* panel = nullptr;
    showDialog(navigator, [&panel](QWidget*) {
        // No text is marked as a heading, so the first one has to serve as the name of the dialog.
        panel = new Column({new Text("Вес"), new Text("82 кг"), new TextButton("Закрыть")});
        return panel;
    });
    QApplication::processEvents();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel)->text(QAccessible::Name), "Вес");
}

TEST_F(AccessibilityTest, TheKeyboardComesBackToTheControlThatOpenedADialog) {
    auto* navigator = new Navigator;
    // A guarded pointer, because the opener is deleted later in the test and made anew under the
    // same key.
    QPointer<TextButton> opener;
    QPointer<QWidget> field;
    Column* page = nullptr;
    navigator->push(std::make_unique<PageRoute>(
        [&](QWidget*) {
            field = new TextButton("Дата");
            opener = new TextButton("Энергия", [&] {
                showDialog(navigator, [](QWidget*) {
                    return new Column({new Text("Потребление"), new TextButton("Сохранить")});
                });
            });
            opener->setObjectName("energyIntake");
            page = new Column({field.data(), opener.data()});
            return page;
        },
        "/"));
    const TestWindow window(navigator, {800, 600});
    QApplication::processEvents();
    // Another control has the focus when the opener is pressed. The checks can thus tell the
    // control that opened the dialog from the one that merely had the focus.
    field->setFocus();
    const auto close = [navigator] {
        navigator->pop();
        QApplication::processEvents();
    };

    // Pressed without taking the focus, as a click or a screen reader presses it.
    opener->click();
    QApplication::processEvents();
    // The dialog has taken the focus to its first control; without that, the return after closing
    // would prove nothing.
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Сохранить");
    close();
    EXPECT_EQ(QApplication::focusWidget(), opener.data());

    // Made anew while the dialog was open, as a save rebuilds the card: the one with its key.
    opener->click();
    QApplication::processEvents();
    // The old button gives up the key before it is deleted, so the remade one is its sole bearer.
    // Its label is different too, which leaves the key as the link between them.
    opener->setObjectName("old");
    auto* remade = new TextButton("Энергия · 2100 ккал");
    remade->setObjectName("energyIntake");
    page->add(remade);
    delete opener.data();
    close();
    EXPECT_EQ(QApplication::focusWidget(), remade);

    // Once the focus moved on by itself, it is that control that gets it back.
    field->setFocus();
    // Opened by a direct call with no button pressed, so the opener remembered from the earlier
    // dialogs must not be used again.
    showDialog(navigator, [](QWidget*) { return new Column({new TextButton("Ок")}); });
    QApplication::processEvents();
    close();
    EXPECT_EQ(QApplication::focusWidget(), field.data());
}

TEST_F(AccessibilityTest, NothingHiddenIsInTheTreeOrCanBePressed) {
    int pressed = 0;
    auto* covered = new FilledButton("Калькулятор", [&] { ++pressed; });
    auto* under = new Column({covered});
    auto* avatar = new Text("Велтрам");
    auto* shown = new TextButton("Показать мои данные");
    auto* root = new Column({under, new Row({avatar, shown})});
    const TestWindow window(root);
    // One interface is kept for the whole test, so its answers have to follow the state of the
    // button and not the state at the time it was fetched.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(covered);

    setAccessibilityHidden(avatar);
    under->hide();
    EXPECT_FALSE(reaches(root, under));
    EXPECT_FALSE(reaches(root, avatar));
    EXPECT_TRUE(reaches(root, shown));
    EXPECT_TRUE(isAccessibilityHidden(avatar));
    // The row has two children, and the hidden avatar no longer counts as one of them.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(avatar->parentWidget())->childCount(), 1);
    EXPECT_FALSE(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // An action that is not offered can still be requested, so the request itself has to be
    // refused, not just left out of the list.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 0);

    // Inside a part hidden from assistive technology nothing can be pressed either.
    under->show();
    setAccessibilityHidden(under);
    // Only the column was marked; the button inside takes the mark over from it.
    EXPECT_TRUE(isAccessibilityHidden(covered));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 0);
    setAccessibilityHidden(under, false);
    EXPECT_TRUE(reaches(root, covered));
    // The same request now works, which shows that the refusals before came from hiding and not
    // from a button that never reacts.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
}

TEST_F(AccessibilityTest, ARebuiltPartGivesTheFocusToTheControlThatReplacedIt) {
    auto* before = new TextButton("Дальше");
    // The next control after the part, and so the place where the focus would drift if nothing
    // inside the part claimed it.
    auto* outside = new TextButton("По теме");
    auto* part = new Column({before});
    const TestWindow window(new Column({part, outside}));
    // Clears the part and fills it within one call, then lets events run, so the focus is looked
    // at only after it has settled on the new controls.
    const auto rebuild = [part](std::vector<std::pair<QString, QString>> controls) {
        part->clear();
        for (const auto& [key, label] : controls) {
            auto* button = new TextButton(label);
            button->setObjectName(key);
            part->add(button);
        }
        QApplication::processEvents();
    };
    const auto focusedName = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() + "/" + focused->accessibleName() : QString();
    };
    before->setObjectName("gym-rest");
    before->setFocus();

    // The same key with another label: the countdown that became "Отдых окончен".
    rebuild({{"gym-mode", "В зале"}, {"gym-rest", "Отдых окончен"}});
    EXPECT_EQ(focusedName(), "gym-rest/Отдых окончен");
    // The same key and label among others that share the key: the option chosen.
    rebuild({{"option", "Первый"}, {"option", "Второй"}});
    QList<TextButton*> options = part->findChildren<TextButton*>();
    // Buttons of the earlier rebuild may still be children while they wait to be deleted. Without
    // this step index 1 could name one of them instead of the second option.
    options.removeIf([](const TextButton* button) { return !button->isVisible(); });
    options.at(1)->setFocus();
    rebuild({{"option", "Первый"}, {"option", "Второй"}, {"confirm", "Дальше"}});
    EXPECT_EQ(focusedName(), "option/Второй");
    // Nothing like it: the first control of what came, never the next one outside.
    rebuild({{"result", "Пройти ещё раз"}});
    EXPECT_EQ(focusedName(), "result/Пройти ещё раз");
}

/// The control shown under `root` with the key, not one let go that waits to be deleted.
QWidget* shownControl(const QWidget* root, const QString& key) {
    // A cleared control can still be found by its key until it is deleted, so visibility decides
    // between the old one and its replacement.
    for (QWidget* control : root->findChildren<QWidget*>(key)) {
        if (control->isVisible())
            return control;
    }
    return nullptr;
}

/// The key and name of what has the keyboard focus, or nothing.
QString focusedControl() {
    QWidget* focused = QApplication::focusWidget();
    // A control without a key leaves the part before the slash empty, as in "/Сохранить цель".
    return focused ? focused->objectName() + "/" + focused->accessibleName() : QString();
}

TEST_F(AccessibilityTest, AControlThatComesBackAfterALoadGetsTheFocusBack) {
    auto* navigator = new Navigator;
    Column* body = nullptr;
    navigator->push(std::make_unique<PageRoute>(
        [&](QWidget*) {
            auto* title = new Text("Цели");
            // The heading gives the page its name, which is what is read out while the page itself
            // holds the focus during the load.
            title->markAsHeading();
            body = new Column;
            return new Column({title, body});
        },
        "/"));
    const TestWindow window(navigator, {800, 600});
    QApplication::processEvents();
    const auto show = [body](std::vector<std::pair<QString, QString>> controls) {
        body->clear();
        // An empty list stands for the loading state, in which the body has no button that could
        // take the focus.
        if (controls.empty())
            body->add(new CircularProgressIndicator);
        for (const auto& [key, label] : controls) {
            auto* button = new TextButton(label);
            button->setObjectName(key);
            body->add(button);
        }
        QApplication::processEvents();
    };
    show({{"goal-add", "Новая цель"}, {"goal-1", "Жим лёжа · 100 кг"}});
    // The second button is chosen, so giving the focus to whatever comes first would not pass for
    // giving it back.
    shownControl(body, "goal-1")->setFocus();

    // Loading again, as a saved goal makes the screen read its journal: the page holds the focus
    // meanwhile, and says which it is.
    show({});
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The page must not hold the focus namelessly: a screen reader says the name of what has the
    // focus, and here that has to be the heading.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
        "Цели");
    show({{"goal-add", "Новая цель"}, {"goal-1", "Жим лёжа · 110 кг"}});
    // The label went from 100 to 110 kg while the key stayed, so the key has to be enough to find
    // the control again.
    EXPECT_EQ(focusedControl(), "goal-1/Жим лёжа · 110 кг");

    // Once the user has moved on, a later rebuild leaves the focus where the user put it.
    shownControl(body, "goal-add")->setFocus();
    // The control remembered from the load is there again as well, but the later choice of the
    // user has to win over it.
    show({{"goal-add", "Новая цель"}, {"goal-1", "Жим лёжа · 110 кг"}});
    EXPECT_EQ(focusedControl(), "goal-add/Новая цель");
}

TEST_F(AccessibilityTest, AButtonThatAProgressBarStoodForGetsTheFocusBack) {
    auto* holder = new SingleChild;
    const TestWindow window(holder, {600, 400});
    // The whole page is built anew, its back button first, as personal sync's page is.
    const auto build = [holder](bool busy) {
        // Stands before the main control, so a fallback to the first control would land here and
        // fail the check.
        auto* back = new TextButton("Назад");
        back->setObjectName("toolBack");
        QWidget* main = busy ? static_cast<QWidget*>(new LinearProgressIndicator)
                             : new FilledButton("Обновить сейчас");
        // The bar and the button carry the same key in turn, which is how the button that comes
        // back is known as the one that had the focus.
        main->setObjectName("syncNow");
        holder->setChild(new Column({back, main}));
        QApplication::processEvents();
    };
    build(false);
    shownControl(holder, "syncNow")->setFocus();
    build(true);
    // Busy a second time: the memory of the lost focus has to survive a rebuild that again brings
    // no button for it.
    build(true);
    build(false);
    EXPECT_EQ(focusedControl(), "syncNow/Обновить сейчас");
}

TEST_F(AccessibilityTest, ADialogThatClosesOverALoadingScreenGivesTheFocusToTheOpenerAnew) {
    auto* navigator = new Navigator;
    Column* body = nullptr;
    navigator->push(std::make_unique<PageRoute>(
        [&](QWidget*) {
            body = new Column;
            return body;
        },
        "/"));
    const TestWindow window(navigator, {800, 600});
    QApplication::processEvents();
    const auto show = [&](bool loading) {
        body->clear();
        if (loading) {
            body->add(new CircularProgressIndicator);
        } else {
            // Every call that is not loading makes a new opener with the same key, so the one that
            // opened the dialog is gone by the time the dialog closes.
            auto* opener = new TextButton("Изменить цель", [&] {
                showDialog(navigator,
                           [](QWidget*) { return new Column({new TextButton("Сохранить цель")}); });
            });
            opener->setObjectName("goal-edit");
            body->add(opener);
        }
        QApplication::processEvents();
    };
    show(false);
    qobject_cast<TextButton*>(shownControl(body, "goal-edit"))->click();
    QApplication::processEvents();
    // Makes sure that the focus really moved into the dialog; from here on it has to find its way
    // back.
    ASSERT_EQ(focusedControl(), "/Сохранить цель");
    // The save makes the screen load again while the dialog is still there.
    show(true);
    // At this moment neither the old opener nor a new one is shown. The focus can go back only
    // when the next call brings the button again, so the wish to return it must outlast the
    // dialog.
    navigator->pop();
    QApplication::processEvents();
    show(false);
    EXPECT_EQ(focusedControl(), "goal-edit/Изменить цель");
}

TEST_F(AccessibilityTest, ASnackBarIsReadOutOnce) {
    auto* messenger = new SnackBarMessenger;
    // The page inside has a control of its own, so the walk over the widgets below covers more
    // than the bar.
    messenger->setChild(new Column({new TextButton("Сохранить замер")}));
    const TestWindow window(messenger, {600, 400});
    showSnackBar(messenger, "Замер сохранён");
    QApplication::processEvents();
    EXPECT_EQ(announced(), QStringList{"Замер сохранён"});
    // Anything that a screen reader speaks as it appears would say it once more.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Hidden widgets are not read out, and the status line is the one place where the role of
        // a notification is expected.
        if (!widget->isVisible() || widget->objectName() == "veltramLiveStatus")
            continue;
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(widget)->role();
        EXPECT_NE(role, QAccessible::AlertMessage) << widget->objectName().toStdString();
        EXPECT_NE(role, QAccessible::Notification) << widget->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, ADialogOpensOnItsFirstControlAndIsNamedByItsHeading) {
    auto* navigator = new Navigator;
    navigator->push(std::make_unique<PageRoute>(
        [](QWidget*) { return new Column({new TextButton("Раз")}); }, "/"));
    const TestWindow window(navigator, {800, 600});
    QWidget* panel = nullptr;
    showDialog(navigator, [&panel](QWidget*) {
        // The heading is to give the dialog its name but not take the focus, which goes to the
        // first button after it and not to the filled one.
        auto* title = new Text("Записать подходы");
        title->markAsHeading();
        panel = new Column({title, new TextButton("В план"), new FilledButton("Выполнено")});
        return panel;
    });
    QApplication::processEvents();
    ASSERT_NE(panel, nullptr);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(panel);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "Записать подходы");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "В план");
}

TEST_F(AccessibilityTest, TogglesSayWhetherTheyAreOnAndIconButtonsSayTheirNameOnce) {
    auto* chip = new Chip({.label = "Дневник", .selected = true});
    auto* plain = new TextButton("Сохранить");
    auto* icon = new IconButton(Icons::close, "Пропустить отдых");
    // A bare widget has no role or checked state of its own, so all that the interface tells comes
    // from the two calls below.
    auto* drawn = new QWidget;
    setAccessibleRole(drawn, QAccessible::CheckBox);
    // Setting false is not the same as setting nothing: it makes the widget checkable and
    // unchecked, while the plain button above is not checkable at all.
    setAccessibleChecked(drawn, false);
    const TestWindow window(new Column({chip, plain, icon, drawn}));

    QAccessibleInterface* chipInterface = QAccessible::queryAccessibleInterface(chip);
    EXPECT_TRUE(chipInterface->state().checkable);
    EXPECT_TRUE(chipInterface->state().checked);
    // The interface was fetched before this change and must report the new state. The chip stays
    // checkable when it is off, so a reader can still call it a toggle.
    chip->setSelected(false);
    EXPECT_TRUE(chipInterface->state().checkable);
    EXPECT_FALSE(chipInterface->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(plain)->state().checkable);

    QAccessibleInterface* drawnInterface = QAccessible::queryAccessibleInterface(drawn);
    EXPECT_TRUE(drawnInterface->state().checkable);
    EXPECT_FALSE(drawnInterface->state().checked);
    setAccessibleChecked(drawn, true);
    EXPECT_TRUE(drawnInterface->state().checked);

    QAccessibleInterface* iconInterface = QAccessible::queryAccessibleInterface(icon);
    EXPECT_EQ(iconInterface->text(QAccessible::Name), "Пропустить отдых");
    // Empty, so the words of the name are not spoken a second time. A description that is set
    // explicitly still comes through, as the next check shows.
    EXPECT_EQ(iconInterface->text(QAccessible::Description), "");
    icon->setAccessibleDescription("Таймер остановится");
    EXPECT_EQ(iconInterface->text(QAccessible::Description), "Таймер остановится");
}

} // namespace
} // namespace veltram::engine
