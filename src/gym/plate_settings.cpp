/*
 * Builds the page that edits a plate kit and the dialog that adds a size to it. The bar's weight
 * is held as the text of its field and parsed anew by barGrams, the pairs in m_pairs; handlers
 * change one of the two and call rebuild, which derives errors, chip selection, enabled states and
 * the plate rows from them. save hands the storage the edited kit together with the kit first read
 * and closes the route with the merged kit that comes back. The page's callbacks hold a QPointer,
 * since they can run after it is gone.
 */
#include "gym/plate_settings.h"

#include "data/numbers.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "gym/plate_widgets.h"
#include "scopes/privacy.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr int maxContentWidth = 560;

Text* note(const QString& text) {
    return new Text(text, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
}

// Dividing by 1000.0 keeps the fraction: 1250 g gives 1.25, where an integer division would give
// 1.
QString kilograms(int grams) {
    return formatDecimal(grams / 1000.0) + " кг";
}

/// The count of a row, centred in at least 30.
class CountText : public Text {
public:
    explicit CountText(int count)
        : Text(QString::number(count), textTheme().titleSmall.withTabularFigures(),
               {.alignment = Qt::AlignHCenter}) {}

    QSize sizeHint() const override {
        const QSize hint = Text::sizeHint();
        // A lower bound, not a fixed width: the buttons beside the count stay put when it goes
        // from 9 to 10, and a wider text still gets its room.
        return {std::max(hint.width(), 30), hint.height()};
    }
};

} // namespace

PlateSettings::PlateSettings(TypedRoute<PlateKit> route, const PlateKit& kit,
                             PlateKitStorage storage)
    : m_route(route), m_storage(std::move(storage)), m_read(kit), m_pairs(kit.pairs()) {
    setParent(route);
    setObjectName("plateSettingsPage");
    add(new SensitiveAppBar({.leading = backButton(), .title = "Гриф и блины"}));

    const QPointer<PlateSettings> self(this);
    m_bar = new TextField({.label = "Вес грифа",
                           .text = formatDecimal(kit.bar() / 1000.0),
                           .suffix = new Text("кг"),
                           .onChanged = [self](const QString&) {
                               if (self)
                                   self->rebuild();
                           }});
    m_bar->setObjectName("plateBarWeight");
    m_bar->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* chips = new Wrap({}, {.spacing = 8});
    // The order matters: rebuild matches these chips by index with its own list of 10'000, 15'000
    // and 20'000 grams.
    for (const int kg : {10, 15, 20}) {
        auto* chip = new Chip({.label = QString::number(kg) + " кг", .onTap = [self, kg] {
                                   if (!self)
                                       return;
                                   self->m_bar->setText(QString::number(kg));
                                   // Called here as well, so the page is brought up to date
                                   // whether or not setText reports the change through onChanged.
                                   self->rebuild();
                               }});
        chip->setObjectName("plateBarChip-" + QString::number(kg));
        m_barChips.push_back(chip);
        chips->add(chip);
    }
    auto* barCard = new SurfaceCard(
        new Column({m_bar, chips, note("Если используете замки, включите их вес в вес грифа.")},
                   {.spacing = 12}));
    m_rows = new Column({}, {.spacing = 8});
    auto* content = new Column({barCard, new SurfaceCard(m_rows),
                                note("Этот инвентарь сохранится в вашем профиле на устройстве.")},
                               {.spacing = 16});
    // Holds the inputs but neither the app bar nor the bottom bar, so rebuild can disable it as a
    // whole during a save.
    m_page = new PageLayout(content, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter);
    add(expanded(m_page));
    m_save = new FilledButton("Сохранить инвентарь", [self] {
        if (self)
            spawn(self->save());
    });
    m_save->setObjectName("plateSave");
    auto* bottom = new PlateBottomBar(m_save, maxContentWidth);
    add(bottom);
    // The message of a failed save stands above the button, which stays within reach.
    if (auto* messenger = SnackBarMessenger::of(this))
        messenger->keepAbove(bottom);
    // Must come last: rebuild uses m_bar, m_page, m_save and m_rows, and makes the first plate
    // rows.
    rebuild();
}

std::optional<int> PlateSettings::barGrams() const {
    return plateBarGrams(m_bar->text());
}

// Brings the page in line with the bar field, m_pairs and m_saving; to be called after a change to
// any of them. The field itself is kept and only its error set, so typing goes on undisturbed,
// while the plate rows are made anew.
void PlateSettings::rebuild() {
    const std::optional<int> bar = barGrams();
    m_bar->setErrorText(bar ? QString() : "Укажите вес до 100 кг с точностью до грамма");
    // An empty optional equals no number, so an invalid weight selects no chip; 15'000 selects the
    // second.
    for (std::size_t i = 0; i < m_barChips.size(); ++i)
        m_barChips[i]->setSelected(bar == std::array{10'000, 15'000, 20'000}[i]);
    // save has already copied the kit by then, so a change made while it runs would not be in what
    // is stored.
    m_page->setEnabled(!m_saving);
    m_save->setLabel(m_saving ? "Сохранение…" : "Сохранить инвентарь");
    m_save->setEnabled(bar && !m_saving);

    m_rows->clear();
    m_rows->add(new Text("Доступные пары", textTheme().titleMedium));
    m_rows->add(note("Пара — два одинаковых блина. Если размера нет, поставьте 0."));
    const QPointer<PlateSettings> self(this);
    // Makes a button's handler. Step 0 erases the size; other steps move the count within 0 and
    // maxPairs. One pair with step -1 becomes 0 and keeps its entry, so the row stays and can be
    // raised again.
    const auto change = [self](int size, int step) {
        return [self, size, step] {
            if (!self)
                return;
            if (step == 0)
                self->m_pairs.erase(size);
            else
                self->m_pairs[size] = std::clamp(self->m_pairs[size] + step, 0, PlateKit::maxPairs);
            self->rebuild();
        };
    };
    // The handlers get the size by value: a reference into m_pairs would dangle once its entry is
    // erased.
    for (const auto& [size, count] : m_pairs) {
        const QString key = QString::number(size);
        const QString weight = kilograms(size);
        // Removal takes two stages: a size with 2 pairs goes down to 1 and 0 by the minus button,
        // and only then does the row offer the button that erases it.
        auto* lower =
            count > 0
                ? new IconButton(Icons::removeCircle, "Убрать пару " + weight, change(size, -1))
                : new IconButton(Icons::close, "Убрать размер " + weight, change(size, 0));
        lower->setObjectName((count > 0 ? "plateMinus-" : "plateDelete-") + key);
        auto* raise = new IconButton(Icons::addCircle, "Добавить пару " + weight, change(size, 1));
        raise->setObjectName("platePlus-" + key);
        raise->setEnabled(count < PlateKit::maxPairs);
        auto* amount = new CountText(count);
        amount->setObjectName("plateCount-" + key);
        auto* row =
            new Row({new PlateDot(size), gap(12), expanded(new Text(weight)), lower, amount, raise},
                    {.spacing = 4});
        row->setObjectName("plateRow-" + key);
        m_rows->add(new Divider);
        m_rows->add(row);
    }
    // Sizes standing at 0 pairs count too, so setting one to 0 makes no room until it is erased.
    const bool full = m_pairs.size() >= std::size_t(PlateKit::maxSizes);
    if (full)
        m_rows->add(note("Чтобы добавить другой вес, обнулите и удалите лишний размер."));
    auto* more = new OutlinedButton(Icons::addCircle, "Другой вес блина", [self] {
        if (self)
            spawn(self->addDisc());
    });
    more->setObjectName("plateAddSize");
    more->setEnabled(!full);
    m_rows->add(new Row({more}));
}

Task<> PlateSettings::addDisc() {
    auto asking = askNewPlate(this, m_pairs);
    const std::optional<int> size = co_await guarded(this, std::move(asking));
    // Checked again after the wait, since the dialog was opened with a copy of the pairs as they
    // were before it.
    if (!size || m_pairs.size() >= std::size_t(PlateKit::maxSizes))
        co_return;
    // A size not yet in the map is inserted at 0 by the subscript and so starts with one pair.
    m_pairs[*size] += 1;
    rebuild();
}

Task<> PlateSettings::save() {
    const std::optional<int> bar = barGrams();
    // Holds independently of the button's state: no save without a valid bar, and no second one
    // while the first is running.
    if (!bar || m_saving)
        co_return;
    const PlateKit kit(*bar, m_pairs);
    m_saving = true;
    rebuild();
    const QPointer<PlateSettings> self(this);
    // Declared outside the try, so that closing the route stays out of it and an error there is
    // not reported as a failed save.
    std::optional<PlateKit> written;
    try {
        // m_read tells the page's own changes from another copy's. If the page read 2 pairs of 20
        // kg and left them, a 3 stored meanwhile stays; if it raised 10 kg from 1 to 4, then 4 is
        // written.
        auto saving = m_storage.save(kit, m_read);
        written = co_await guarded(this, std::move(saving));
    } catch (const Error&) {
        // The page may have gone during the wait; its members must not be touched then.
        if (!self)
            co_return;
        // Unlocks the page with the field, m_pairs and m_read as they were, so a new try merges
        // the same edits against the same starting kit.
        m_saving = false;
        rebuild();
        if (auto* messenger = SnackBarMessenger::of(this))
            spawn(messenger->showSnackBar(
                {.message = "Не удалось сохранить инвентарь. Проверьте профиль и попробуйте ещё "
                            "раз.",
                 .duration = 4s}));
        co_return;
    }
    // Closed also when something stands over it, so the calculator gets the kit that is stored.
    m_route.close(*written);
}

Task<std::optional<PlateKit>> editPlateKit(const QWidget* context, PlateKit kit,
                                           PlateKitStorage storage) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    // The page gets a copy of the caller's storage and with it the caller's record scope; a newly
    // made one would take whatever scope is active at that moment.
    const auto page = navigator->push<PlateKit>(
        [kit, storage](const TypedRoute<PlateKit>& route) {
            return new PlateSettings(route, kit, storage);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/plates/settings");
        });
    co_return co_await page.result();
}

Task<std::optional<int>> askNewPlate(const QWidget* context, PlatePairs pairs) {
    const auto dialog = showDialog<int>(context, [pairs](const TypedRoute<int>& route) {
        auto* add = new FilledButton("Добавить");
        add->setObjectName("newPlateAdd");
        add->setEnabled(false);
        // The field's callback needs judge, and judge needs the field. The shared box breaks the
        // circle: the lambdas copy the box, and the field is put in once it is made.
        const auto field = std::make_shared<QPointer<TextField>>();
        // Shows the verdict on the text and returns it: grams, or the message why not. Empty text
        // gets no error but still keeps the button off.
        const auto judge = [pairs, field, add](const QString& text) {
            const auto verdict = judgeNewPlate(text, pairs);
            if (*field)
                (*field)->setErrorText(text.isEmpty() || std::holds_alternative<int>(verdict)
                                           ? QString()
                                           : std::get<QString>(verdict));
            add->setEnabled(std::holds_alternative<int>(verdict));
            return verdict;
        };
        *field = new TextField({.label = "Один блин",
                                .placeholder = "0,5",
                                .suffix = new Text("кг"),
                                .onChanged = [judge](const QString& text) { judge(text); }});
        (*field)->setObjectName("newPlateWeight");
        (*field)->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        const auto submit = [route, field, judge] {
            if (!*field)
                return;
            // Judged again, because the return key gets here even while the button is disabled; a
            // refused text leaves the dialog open.
            const auto verdict = judge((*field)->text());
            if (const int* grams = std::get_if<int>(&verdict))
                route.close(*grams);
        };
        QObject::connect(add, &Tappable::clicked, add, submit);
        QObject::connect((*field)->editor(), &QLineEdit::returnPressed, *field, submit);
        auto* cancel = new TextButton("Отмена", closing(route));
        cancel->setObjectName("newPlateCancel");
        const QPointer<TextField> focus = *field;
        // Queued, so the focus is set from the event loop after this builder has returned; here
        // the field is not yet in the dialog.
        QMetaObject::invokeMethod(
            *field,
            [focus] {
                if (focus)
                    focus->editor()->setFocus();
            },
            Qt::QueuedConnection);
        return new AlertDialog(
            {.title = "Новая пара", .content = *field, .actions = {cancel, add}, .maxWidth = 360});
    });
    co_return co_await dialog.result();
}

} // namespace veltram
