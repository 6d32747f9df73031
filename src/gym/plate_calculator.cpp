/*
 * Runs the page that turns a typed total weight into plates for each side of the bar, plus the two
 * functions that open it. Every change takes one path: `recalculate` parses the text, asks the kit
 * for loadings and picks a starting one, then `rebuild` redraws the changing parts from the
 * members. Typing, a finished read and saved settings all enter at `recalculate`, while a chip tap
 * changes only `m_selected` and goes straight to `rebuild`. `m_loading`, `m_failed` and
 * `m_settingAside` decide what `rebuild` shows or disables, so they must be set before it runs.
 */
#include "gym/plate_calculator.h"

#include "data/numbers.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "gym/plate_settings.h"
#include "gym/plate_widgets.h"
#include "scopes/privacy.h"
#include "widgets/damaged_journal.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"
#include "workouts/workout_models.h"

#include <QApplication>
#include <QLineEdit>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

// Given to both the page layout and the bottom bar, so the button shares the content's maximum
// width.
constexpr int maxContentWidth = 580;

Text* centred(const QString& text, const TextStyle& style, const QString& key) {
    auto* line = new Text(text, style, {.alignment = Qt::AlignHCenter});
    line->setObjectName(key);
    return line;
}

} // namespace

// The order matters: `rebuild` uses the text field, the progress view and all the containers
// without checking them, so they must all exist before it runs at the end.
PlateCalculatorScreen::PlateCalculatorScreen(TypedRoute<double> route, double startingKg,
                                             bool allowApply)
    : m_route(route), m_allowApply(allowApply) {
    setParent(route);
    setObjectName("plateCalculator");
    add(new SensitiveAppBar({.leading = backButton(), .title = "Блины на штангу"}));

    m_progress = centered(new CircularProgressIndicator);
    m_progress->setObjectName("plateLoading");
    add(expanded(m_progress));

    // The callbacks hold a QPointer, which turns null once the page is destroyed, so a late call
    // does nothing.
    const QPointer<PlateCalculatorScreen> self(this);
    // NaN, infinity, zero and negative starts leave the field empty with its placeholder;
    // `openPlateTool` relies on this when it passes 0.
    m_weight = new TextField({.label = "Вес с грифом",
                              .text = std::isfinite(startingKg) && startingKg > 0
                                          ? formatDecimal(startingKg)
                                          : QString(),
                              .placeholder = "102,5",
                              .suffix = new Text("кг"),
                              .onChanged = [self](const QString&) {
                                  if (self)
                                      self->recalculate();
                              }});
    m_weight->setObjectName("plateWeight");
    m_weight->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_notice = new Column({}, {.spacing = 4});
    m_barLine = new Column;
    m_card = new Column({}, {.spacing = 12});
    auto* content =
        new Column({m_notice, m_weight, m_barLine, new SurfaceCard(m_card),
                    new Text("Проверьте число доступных пар и длину втулок перед сборкой.",
                             textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))},
                   {.spacing = 16});
    m_page = new PageLayout(content, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter);
    add(expanded(m_page));
    m_bottom = new Column;
    m_bottom->setObjectName("plateBottomBar");
    add(m_bottom);
    if (auto* messenger = SnackBarMessenger::of(this))
        messenger->keepAbove(m_bottom);
    // `m_loading` starts true and there is no kit yet, so this first call shows only the progress
    // view and stops early.
    rebuild();
    spawn(read());
}

Task<> PlateCalculatorScreen::read() {
    // Reads can overlap. If one starts as number 1 and another as number 2, the first resumes,
    // sees 1 != 2 and leaves, whichever finishes first.
    const int generation = ++m_generation;
    m_loading = true;
    rebuild();
    std::optional<PlateKit> kit;
    bool damaged = false;
    try {
        auto reading = m_storage.read();
        kit = co_await guarded(this, std::move(reading));
    } catch (const Error&) {
        // Bad stored text, no store, another profile: the standard kit stands in, and nothing
        // stored is written over from here until a read succeeds or the user sets it aside.
        damaged = journalFailure(std::current_exception()).damaged;
    }
    // This has to come before any member is written, or an outdated read would overwrite the state
    // of a newer one.
    if (generation != m_generation)
        co_return;
    // An empty `kit` marks the failure. The calculator still works with the standard kit below,
    // and `m_failed` is what keeps the settings closed.
    m_failed = !kit;
    m_damaged = damaged;
    m_kit = kit.value_or(PlateKit::standard());
    // Cleared before `recalculate`, because that ends in `rebuild`, which draws no result while
    // loading.
    m_loading = false;
    recalculate();
}

// Derives result and selection afresh from the text and the current kit. Both are reset first, so
// unreadable text leaves no stale loading and no apply button. A chip picked earlier is also
// dropped in favour of the nearest loading.
void PlateCalculatorScreen::recalculate() {
    const std::optional<int> target = plateGrams(m_weight->text());
    m_result.reset();
    m_selected.reset();
    if (target && m_kit) {
        m_result = m_kit->weigh(*target);
        m_selected = choosePlateLoad(*m_result, *target);
    }
    rebuild();
}

Task<> PlateCalculatorScreen::setDamagedAside() {
    // A second tap while the first is still running is ignored.
    if (m_settingAside)
        co_return;
    m_settingAside = true;
    rebuild();
    Task<bool> setting =
        setAsideAndTell(this, m_storage.setAsideDamaged(), AsidePlace::secureStore);
    co_await guarded(this, std::move(setting));
    // Cleared before the read, whose closing `rebuild` passes this flag on to the offer if the kit
    // still turns out damaged.
    m_settingAside = false;
    // Whatever became of it, what is stored now is what the page shows.
    const Task<> again = read();
    co_await again;
}

Task<> PlateCalculatorScreen::settings() {
    if (!m_kit || m_failed)
        co_return;
    m_weight->editor()->clearFocus();
    auto editing = editPlateKit(this, *m_kit, m_storage);
    const std::optional<PlateKit> kit = co_await guarded(this, std::move(editing));
    // Leaving the editor without a kit keeps the current kit, result and chosen chip.
    if (!kit)
        co_return;
    m_kit = *kit;
    recalculate();
}

// Empties the four containers and fills them again from the members. The weight field is kept
// rather than recreated, so redrawing on each keystroke does not replace the field being typed in.
void PlateCalculatorScreen::rebuild() {
    // The progress view and the page take the same space, and exactly one of them is visible.
    m_progress->setVisible(m_loading);
    m_page->setVisible(!m_loading);
    m_notice->clear();
    m_barLine->clear();
    m_card->clear();
    m_bottom->clear();
    const QString text = m_weight->text();
    const std::optional<int> target = plateGrams(text);
    // An empty field is no error, as the card then shows its prompt. "0" and "102,5125" are
    // errors, because `plateGrams` refuses zero and a fourth decimal.
    m_weight->setErrorText(!text.isEmpty() && !target ? "Введите вес с точностью до грамма"
                                                      : QString());
    // Everything below reads `m_kit`, so it must not run without one.
    if (m_loading || !m_kit)
        return;

    const QPointer<PlateCalculatorScreen> self(this);
    if (m_failed) {
        m_notice->add(new Text("Не удалось прочитать ваш инвентарь. Сейчас используется "
                               "стандартный набор.",
                               textTheme().bodyMedium.withColor(colorScheme().error)));
        auto* retry = new TextButton("Попробовать снова", [self] {
            if (self)
                spawn(self->read());
        });
        retry->setObjectName("plateRetry");
        m_notice->add(new Row({retry}));
        if (m_damaged)
            m_notice->add(damagedAsideOffer(
                "Отложить повреждённый инвентарь",
                "Копия инвентаря останется в защищённом хранилище под другим именем, а гриф и "
                "блины можно будет настроить заново",
                [self] {
                    if (self)
                        spawn(self->setDamagedAside());
                },
                !m_settingAside));
    }

    auto* tune = new TextButton(Icons::tune, "Гриф и блины", [self] {
        if (self)
            spawn(self->settings());
    });
    tune->setObjectName("plateSettings");
    // A stored kit that could not be read is never written over from here.
    tune->setEnabled(!m_failed);
    auto* bar = new Text("Гриф " + plateLabel(m_kit->bar()));
    bar->setObjectName("plateBar");
    m_barLine->add(new Row({expanded(bar), tune}));

    // The 0 for unreadable text is never shown: there is no result then, and `resultContent`
    // returns its prompt first.
    m_card->add(resultContent(target.value_or(0)));

    // Applies the chosen loading's total, not the typed weight: with 101 typed and the 100 kg
    // loading selected, the route closes with 100.0.
    if (m_allowApply && m_selected) {
        auto* apply = new FilledButton("Применить " + plateLabel(m_selected->grams),
                                       m_route.closing(m_selected->grams / 1000.0));
        apply->setObjectName("plateApply");
        m_bottom->add(new PlateBottomBar(apply, maxContentWidth));
    }
}

// Builds one of three views: the prompt without a result, the diagram alone for an exact loading,
// or a title, a hint, the distance and the diagram for a near one.
QWidget* PlateCalculatorScreen::resultContent(int target) const {
    auto* column = new Column({}, {.spacing = 12});
    column->setObjectName("plateResult");
    if (!m_result || !m_selected) {
        auto* prompt = new Text("Введите общий вес штанги. Здесь появится раскладка блинов для "
                                "обеих сторон.");
        prompt->setObjectName("platePrompt");
        column->add(prompt);
        return column;
    }
    const int bar = m_kit->bar();
    if (m_result->exact) {
        column->add(centred("Точный вес", textTheme().titleMedium.withColor(colorScheme().tertiary),
                            "plateExact"));
        column->add(new PlateDiagram(*m_selected, bar));
        return column;
    }
    // A target under the bar yields only `above`, the bar alone, so the title blames the bar.
    const bool lighter = target < bar;
    auto* title = new Text(lighter ? "Гриф тяжелее цели" : "Точно собрать не получится",
                           textTheme().titleMedium);
    title->setObjectName("plateTitle");
    column->add(title);
    // One side is missing when the target is under the bar or over everything the pairs can make.
    // There is nothing to choose then, so a hint replaces the chips.
    if (!m_result->below || !m_result->above) {
        auto* line = new Text(lighter ? "Можно выбрать более лёгкий гриф в настройках."
                                      : "Показан максимум из доступных пар.",
                              textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        line->setObjectName("plateHint");
        column->add(line);
    } else {
        auto* line = new Text("Выберите ближайший вес",
                              textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
        line->setObjectName("plateHint");
        column->add(line);
        auto* chips = new Wrap({}, {.spacing = 8});
        // The method is const, but a later tap changes the selection, so the callback needs a
        // non-const pointer.
        const QPointer self(const_cast<PlateCalculatorScreen*>(this));
        for (const auto& [key, each] : {std::pair{"plateBelow", *m_result->below},
                                        std::pair{"plateAbove", *m_result->above}}) {
            // `each` refers into a temporary list that is gone after the loop; the callback keeps
            // this copy.
            const auto load = each;
            auto* chip = new Chip({.label = plateLabel(load.grams),
                                   .onTap =
                                       [self, load] {
                                           if (!self || self->m_selected == load)
                                               return;
                                           self->m_selected = load;
                                           // Not `recalculate`, which would pick the nearest
                                           // loading again and undo the tap.
                                           self->rebuild();
                                       },
                                   .selected = m_selected == load});
            chip->setObjectName(key);
            chips->add(chip);
        }
        column->add(chips);
    }
    column->add(new Divider);
    // Never zero here, as exact loadings returned above. The sign is written separately, so the
    // label takes the absolute value: 100 kg for a target of 101 kg gives a minus and 1 kg.
    const int distance = m_selected->grams - target;
    column->add(
        centred(QString(distance < 0 ? "\u2212" : "+") + plateLabel(std::abs(distance)) + " к цели",
                textTheme().bodyMedium, "plateDistance"));
    column->add(new PlateDiagram(*m_selected, bar));
    return column;
}

Task<std::optional<double>> showPlateCalculator(const QWidget* context, double startingKg,
                                                bool allowApply) {
    // Without a navigator there is nowhere to push the page, and the caller gets the same empty
    // answer as when it is left.
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    const auto page = navigator->push<double>(
        [startingKg, allowApply](const TypedRoute<double>& route) {
            return new PlateCalculatorScreen(route, startingKg, allowApply);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/plates");
        });
    co_return co_await page.result();
}

Task<> openPlateTool(const QWidget* context, WorkoutSession draft, std::optional<int> exercise) {
    double kg = 0;
    // No exercise, a negative index or one past the end keeps 0, which opens the calculator with
    // an empty field.
    if (exercise && *exercise >= 0 && *exercise < draft.exercises().size()) {
        const QList<WorkoutSet>& sets =
            draft.exercises()[*exercise].forTurn(draft.partnerTurn()).sets();
        const auto open =
            std::ranges::find_if(sets, [](const WorkoutSet& set) { return !set.done(); });
        if (open != sets.end())
            kg = open->kg();
        else if (!sets.isEmpty())
            kg = sets.last().kg();
    }
    // Opened without the apply button, so the awaited result carries nothing to use and is
    // dropped.
    const auto showing = showPlateCalculator(context, kg, false);
    co_await showing;
}

} // namespace veltram
