/*
 * Builds one window with the themed controls in it and checks colours, sizes and states by
 * sampling rendered pixels. The fixture creates the controls that tests refer to as members, and
 * buildGallery() places them in a tree with further ones that serve the screenshot. A test changes
 * focus, text or selection and samples again, exactly with pixelAt(), anywhere in an area with
 * hasColor(), or as a translucent layer with isBlend(). TearDown() then saves the window in the
 * state the test left it in.
 */
#include "app/app_theme.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigation_bar.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tab_bar.h"
#include "engine/ui/text_field.h"
#include "tests/support/themed.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolTip>

namespace veltram {
namespace {

using namespace engine;
using test::findText;
using test::hasColor;
using test::pixelAt;
using test::render;

const QColor orange = argb(0xFFFF9855);
const QColor page = argb(0xFF101316);
const QColor muted = argb(0xFFB4BFCC);
const QColor error = argb(0xFFFFB4AB);

// Returns the pointer it was given with its own type, so a control can be disabled inside the
// initialiser lists of the gallery.
template <typename T>
T* disabled(T* control) {
    control->setEnabled(false);
    return control;
}

/// Whether the pixel is `color` laid over `background` at that opacity.
bool isBlend(const QColor& pixel, const QColor& color, qreal opacity, const QColor& background) {
    // Compares one channel with the value between background and colour. Orange at 0.16 over the
    // page gives 16 + (255 - 16) * 0.16 = 54.24 for red, so 53 to 55 pass. The tolerance takes up
    // the rounding of the painting.
    const auto near = [&](int (QColor::*channel)() const) {
        return std::abs((pixel.*channel)()
                        - std::lerp((background.*channel)(), (color.*channel)(), opacity))
               <= 1.5;
    };
    return near(&QColor::red) && near(&QColor::green) && near(&QColor::blue);
}

/// Every themed control on one page.
class AppThemeTest : public testing::Test {
protected:
    // Runs as the initialiser of window, so the controls used here have to be declared above it.
    // It also sets scroll, whose own initialiser must have run by then, or it would put the
    // pointer back to null.
    QWidget* buildGallery() {
        const FlexOptions spaced{.spacing = 12};
        auto* icons = new Wrap({}, spaced);
        // Counts through the enumerators up to and including refresh; an icon declared after it
        // would not appear.
        for (int icon = 0; icon <= int(Icons::refresh); ++icon)
            icons->add(new Icon(Icons(icon)));
        // The outlined button is the disabled one that a test samples, so it has a member of its
        // own. The gap at the end lengthens the content, as the scroll bar test needs more of it
        // than fits in the view.
        auto* content = new Column(
            {new Text("Заголовок", textTheme().headlineLarge), new Text("Обычный текст"),
             new Text("Мелкий текст", textTheme().bodySmall),
             new Wrap({filled, new TonalButton("Сегодня"), outlined,
                       new TextButton(Icons::refresh, "Повторить"),
                       new IconButton(Icons::close, "Закрыть")},
                      spaced),
             new Wrap({disabled(new FilledButton("Сохранить")), disabledOutlined,
                       disabled(new TextButton("Повторить")),
                       disabled(new IconButton(Icons::close, "Закрыть"))},
                      spaced),
             new Row({expanded(field),
                      expanded(new TextField({.label = "Поиск", .prefixIcon = Icons::info})),
                      expanded(disabled(new TextField({.label = "Рост", .text = "180"})))},
                     {.spacing = 12, .align = Align::start}),
             new Wrap({chip, new Chip({.label = "Питание"}), disabled(new Chip({.label = "Тело"}))},
                      spaced),
             tabs, new Row({expanded(progress), new CircularProgressIndicator(0.7)}, spaced), icons,
             new Card(
                 new Column({new ListTile({.leading = Icons::info,
                                           .title = "Дневник",
                                           .subtitle = "Все тренировки",
                                           .trailing = Icons::chevronRight}),
                             new Divider, new ListTile({.title = "Выбрано", .selected = true})})),
             gap(200)},
            {.spacing = 12, .padding = insets(24)});
        scroll = new ScrollView(content);
        return new Column({appBar, expanded(scroll), navigation});
    }

    // Runs after failed assertions too, while the window still exists. The name of the test
    // becomes part of the picture's name, such as theme_Buttons.
    void TearDown() override {
        test::saveScreenshot(QString("theme_")
                                 + testing::UnitTest::GetInstance()->current_test_info()->name(),
                             window);
    }

    /// The strip of the field that its floating label stands in, clear of the border.
    QImage floatingLabel() const { return render(*field, {16, 0, 40, 12}); }
    // Samples the left edge at half height. Column 0 belongs to the border in each state, column 1
    // only when the border is two pixels wide, so borderAt(1) tells a focused field from a resting
    // one.
    QColor borderAt(int x) const { return pixelAt(*field, {x, 30}); }

    // Declared first, so it is in force while the controls are built. The tests sample right after
    // a change and would otherwise meet colours halfway through a transition.
    test::ScopedReducedAnimations noAnimations;
    AppBar* appBar = new AppBar({.leading = new IconButton(Icons::arrowBack, "Назад"),
                                 .title = AppBar::titleText("Галерея"),
                                 .actions = {new IconButton(Icons::info, "Справка")}});
    FilledButton* filled = new FilledButton(Icons::check, "Сохранить");
    OutlinedButton* outlined = new OutlinedButton("Отмена");
    OutlinedButton* disabledOutlined = disabled(new OutlinedButton("Отмена"));
    TextField* field = new TextField({.label = "Никнейм"});
    Chip* chip = new Chip({.label = "Тренировка", .selected = true});
    TabBar* tabs = new TabBar({"Обзор", "История", "Графики"},
                              [this](int index) { tabChanges.push_back(index); });
    LinearProgressIndicator* progress = new LinearProgressIndicator(0.5);
    NavigationBar* navigation =
        new NavigationBar({.destinations = {{Icons::close, "Новости"}, {Icons::info, "Профиль"}},
                           .indicator = {.color = orange, .radius = 11},
                           .indicatorSize = {44, 32}});
    ScrollView* scroll = nullptr;
    std::vector<int> tabChanges;
    // Has to stay the last member: its initialiser calls buildGallery(), which uses the members
    // above, and it is destroyed first, before tabChanges, which the callback of the tabs writes
    // to.
    test::TestWindow window{buildGallery(), {760, 860}};
};

TEST_F(AppThemeTest, PageAndText) {
    EXPECT_EQ(pixelAt(window, {4, 100}), page);
    // Row 54 of the bar still has the colour of the page and row 55 carries the line that parts it
    // from the content.
    EXPECT_EQ(pixelAt(*appBar, {300, 54}), page);
    EXPECT_EQ(pixelAt(*appBar, {300, 55}), argb(0xFF242B32));
    EXPECT_EQ(findText(window, "Обычный текст")->textStyle().color, argb(0xFFCFD7DE));
    EXPECT_EQ(findText(window, "Мелкий текст")->textStyle().color, muted);
    // The smoothed edges of letters make a single pixel unpredictable, so text is searched for its
    // colour as a whole.
    EXPECT_TRUE(hasColor(render(*findText(window, "Заголовок")), argb(0xFFCFD7DE)));
}

TEST_F(AppThemeTest, Buttons) {
    EXPECT_EQ(filled->height(), 48);
    // Near the top edge, above the label, where only the fill shows.
    EXPECT_EQ(pixelAt(*filled, {30, 4}), orange);
    EXPECT_TRUE(hasColor(render(*filled->findChild<Icon*>()), argb(0xFF231307)));
    EXPECT_EQ(pixelAt(*outlined, {30, 0}), argb(0xFF505C68));
    EXPECT_EQ(pixelAt(*disabledOutlined, {30, 0}), argb(0xFF323A43));

    // Focus starts on the filled button. The first Tab goes to the tonal button beside it, the
    // second to the outlined one, whose border then turns orange.
    filled->setFocus();
    window.press(Qt::Key_Tab);
    window.press(Qt::Key_Tab);
    EXPECT_EQ(pixelAt(*outlined, {30, 0}), orange);
}

TEST_F(AppThemeTest, TextFieldStates) {
    EXPECT_EQ(borderAt(0), argb(0xFF747F8A));
    EXPECT_EQ(borderAt(1), page);
    // This point lies on the top border, in the stretch that a floating label would cover. It
    // shows the border colour as long as the label rests inside the empty field.
    EXPECT_EQ(pixelAt(*field, {30, 6}), argb(0xFF747F8A)) << "the label rests inside";

    field->setFocus();
    EXPECT_EQ(borderAt(1), orange);
    EXPECT_TRUE(hasColor(floatingLabel(), orange));

    field->setErrorText("Заполните поле");
    test::drainEvents();
    EXPECT_EQ(borderAt(1), error);
    EXPECT_TRUE(hasColor(floatingLabel(), error));

    // The text keeps the label floating after the focus moves away, so floatingLabel() still has
    // something to show at the end of the test. Without focus the border is one pixel wide again,
    // but keeps the error colour.
    field->setText("athlete");
    filled->setFocus();
    EXPECT_EQ(borderAt(0), error);
    EXPECT_EQ(borderAt(1), page);

    field->setErrorText({});
    EXPECT_TRUE(hasColor(floatingLabel(), muted));
}

TEST_F(AppThemeTest, CursorAndSelection) {
    QLineEdit& editor = *field->editor();
    field->setFocus();
    // Spaces draw nothing, so orange in the editor can come from the cursor alone, and after
    // selectAll() the sampled point shows the selection without a letter over it.
    field->setText("    ");
    const QImage withCursor = render(editor);
    EXPECT_TRUE(hasColor(withCursor, orange));
    EXPECT_FALSE(hasColor(withCursor, Qt::white)) << "Qt's own cursor";

    editor.selectAll();
    EXPECT_TRUE(isBlend(pixelAt(editor, {6, 12}), orange, 0.28, page));
    // No check follows; this text is for the screenshot.
    field->setText("athlete");
}

TEST_F(AppThemeTest, NavigationBarShowsTheSelectionInOrange) {
    EXPECT_EQ(pixelAt(*navigation, {4, 4}), argb(0xFF15191E));
    const TextStyle selected = findText(window, "Новости")->textStyle();
    EXPECT_EQ(selected.size, 10);
    EXPECT_EQ(selected.color, orange);
    EXPECT_EQ(findText(window, "Профиль")->textStyle().color, muted);

    const auto icons = navigation->findChildren<Icon*>();
    // The middle of the selected icon falls on its drawing and the corner shows the orange
    // indicator behind it. The other icon has the plain bar in its corner.
    EXPECT_EQ(icons[0]->size(), QSize(23, 23));
    EXPECT_EQ(pixelAt(*icons[0], {11, 11}), argb(0xFF231307));
    EXPECT_EQ(pixelAt(*icons[0], {0, 0}), orange);
    EXPECT_EQ(pixelAt(*icons[1], {0, 0}), argb(0xFF15191E));
    EXPECT_TRUE(hasColor(render(*icons[1]), muted));
}

TEST_F(AppThemeTest, ChipsTabsAndProgress) {
    EXPECT_TRUE(isBlend(pixelAt(*chip, {30, 3}), orange, 0.16, page));
    // Without the selection the tint gives way to the page colour, while the border in row 0
    // shows. The selection is put back afterwards for the screenshot.
    chip->setSelected(false);
    EXPECT_EQ(pixelAt(*chip, {30, 3}), page);
    EXPECT_EQ(pixelAt(*chip, {30, 0}), argb(0xFF323A43));
    chip->setSelected(true);

    // The second click hits the tab that is already selected, so the callback has run once, with
    // index 2.
    test::click(findText(window, "Графики"));
    test::click(findText(window, "Графики"));
    EXPECT_THAT(tabChanges, testing::ElementsAre(2));
    tabs->setSelectedIndex(1);
    // With three equal tabs, half the width is the middle of the second and a sixth the middle of
    // the first. In a bar 600 wide these are 300 and 100.
    EXPECT_EQ(pixelAt(*tabs, {tabs->width() / 2, tabs->height() - 1}), orange);
    EXPECT_EQ(pixelAt(*tabs, {tabs->width() / 6, tabs->height() - 1}), argb(0xFF323A43));
    EXPECT_EQ(findText(window, "История")->textStyle().color, orange);

    // At a value of 0.5 the filled part ends in the middle, so five pixels to either side are
    // clear of the edge.
    const int middle = progress->width() / 2;
    EXPECT_EQ(pixelAt(*progress, {middle - 5, 2}), orange);
    EXPECT_EQ(pixelAt(*progress, {middle + 5, 2}), argb(0xFF333D48));
    // An empty value makes the indicator run without an end, so its orange part comes past the
    // point at some time and the test has to wait for it.
    progress->setValue({});
    EXPECT_TRUE(test::waitUntil([&] { return pixelAt(*progress, {middle + 5, 2}) == orange; }));
}

TEST_F(AppThemeTest, TheScrollBarLiesOverTheContent) {
    // The content keeps the full width of the window, so the bar takes no room from it. Below, the
    // thumb is a translucent layer near the top, and the page shows through where the thumb ends.
    EXPECT_EQ(scroll->widget()->width(), window.width());
    QScrollBar& bar = *scroll->verticalScrollBar();
    EXPECT_TRUE(isBlend(pixelAt(bar, {6, 30}), muted, 0.35, page));
    EXPECT_EQ(pixelAt(bar, {6, bar.height() - 10}), page);
}

TEST_F(AppThemeTest, TooltipsArePlainText) {
    QToolTip::showText(window.mapToGlobal(QPoint(50, 50)), "<b>Скрыть</b> личные данные", &window);
    // The tip is a window of its own and no child of the test window, so it is looked up by window
    // type. The list is kept in a variable because the iterator points into it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto tip = std::ranges::find(windows, Qt::ToolTip, &QWidget::windowType);
    ASSERT_NE(tip, windows.end());
    auto& label = dynamic_cast<QLabel&>(**tip);
    test::saveScreenshot("theme_tooltip", label);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.font().pixelSize(), 14);
    EXPECT_EQ(pixelAt(label, {30, 0}), argb(0xFF747F8A));
    EXPECT_EQ(pixelAt(label, {30, 2}), argb(0xFF333D48));
    EXPECT_TRUE(hasColor(render(label), argb(0xFFF5F7FA)));
    // Takes the tip out of the top-level widgets at once, so that a later search does not find it.
    delete &label;
}

} // namespace
} // namespace veltram
