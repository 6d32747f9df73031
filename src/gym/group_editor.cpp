#include "gym/group_editor.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "scopes/privacy.h"
#include "widgets/page_layout.h"
#include "workouts/workout_exercise_guide.h"

#include <QPainter>

namespace veltram {

using namespace engine;

namespace {

Text* muted(const QString& text, const TextStyle& style = textTheme().bodyMedium) {
    return new Text(text, style.withColor(colorScheme().onSurfaceVariant));
}

/// The filled circle with a chosen exercise's place in the order.
class OrderMark : public QWidget {
public:
    explicit OrderMark(int position) {
        setFixedSize(28, 28);
        auto* number = new Text(QString::number(position),
                                textTheme().labelLarge.withColor(colorScheme().onPrimary),
                                {.alignment = Qt::AlignCenter}, this);
        number->setGeometry(0, (28 - number->sizeHint().height()) / 2, 28,
                            number->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorScheme().primary);
        painter.drawEllipse(rect());
    }
};

constexpr BlockKind kinds[] = {BlockKind::superset, BlockKind::drop, BlockKind::circuit};

} // namespace

WorkoutGroupEditor::WorkoutGroupEditor(TypedRoute<WorkoutGroupResult> route, WorkoutSession draft,
                                       int index)
    : m_route(route), m_choice(std::move(draft), index) {
    setParent(route);
    setObjectName("groupEditor");
    const QPointer<QWidget> self(this);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("groupBack");
    add(new SensitiveAppBar({.leading = back, .title = "Группы и подходы"}));
    m_body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    add(engine::expanded(new PageLayout(m_body, 580, Qt::AlignHCenter | Qt::AlignTop)));
    build();
}

void WorkoutGroupEditor::build() {
    m_body->clear();
    const WorkoutGroupChoice& choice = m_choice;
    m_body->add(new PageHeading(workoutExerciseTitle(choice.draft().exercises()[choice.anchor()])));

    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const BlockKind kind : kinds) {
        auto* chip = new Chip({.label = label(kind),
                               .onTap =
                                   [this, kind] {
                                       m_choice.choose(kind);
                                       build();
                                   },
                               .selected = choice.kind() == kind});
        chip->setObjectName(QString("groupKind_") + enumName(kind));
        chips->add(chip);
    }
    m_body->add(chips);
    auto* explanation = muted(choice.explanation());
    explanation->setObjectName("groupExplanation");
    m_body->add(explanation);

    if (choice.isDrop()) {
        const QList<int> steps = choice.stepChoices();
        if (!steps.isEmpty()) {
            auto* counts = new Wrap({}, {.spacing = 8, .runSpacing = 8});
            for (const int count : steps) {
                auto* chip = new Chip({.label = QString::number(count),
                                       .onTap =
                                           [this, count] {
                                               m_choice.setSteps(count);
                                               build();
                                           },
                                       .selected = count == choice.steps()});
                chip->setObjectName("groupSteps" + QString::number(count));
                counts->add(chip);
            }
            m_body->add(counts);
        }
        auto* count = new Text("Ступеней в дроп-сете · "
                                   + QString::number(std::max(choice.steps(), choice.existing())),
                               textTheme().titleSmall);
        count->setObjectName("groupStepCount");
        m_body->add(count);
        if (choice.existing() < choice.steps())
            m_body->add(muted("Пустые ступени можно заполнить в карточке упражнения."));
    } else {
        m_body->add(new Text("Порядок выполнения", textTheme().titleMedium));
        auto* rows = new Column({}, {.spacing = 2});
        for (const WorkoutGroupRow& row : choice.rows())
            rows->add(buildRow(row));
        m_body->add(new SurfaceCard(rows));
        if (const auto missing = choice.missing()) {
            auto* text = muted(*missing);
            text->setObjectName("groupMissing");
            m_body->add(text);
        }
    }

    auto* save = new FilledButton(choice.isDrop() ? "Создать дроп-сет" : "Объединить упражнения",
                                  [this] { m_route.close(m_choice.save()); });
    save->setObjectName("groupSave");
    save->setEnabled(choice.canSave());
    m_body->add(save);
    if (choice.linked()) {
        auto* unlink =
            new TextButton("Убрать объединение", [this] { m_route.close(m_choice.unlink()); });
        unlink->setObjectName("groupUnlink");
        m_body->add(unlink);
    }
    m_body->add(muted("Меняется только эта тренировка. Все записанные подходы сохранятся.",
                      textTheme().bodySmall));
}

QWidget* WorkoutGroupEditor::buildRow(const WorkoutGroupRow& row) {
    QWidget* leading = nullptr;
    if (row.position) {
        leading = new OrderMark(*row.position);
    } else {
        // As wide as the mark, so that the titles stand in one line.
        leading = new QWidget;
        leading->setFixedSize(28, 28);
        auto* add = new Icon(Icons::addCircle);
        add->setParent(leading);
        add->resize(add->sizeHint());
        add->move((28 - add->sizeHint().width()) / 2, (28 - add->sizeHint().height()) / 2);
    }
    auto* texts = new Column({new Text(row.title, textTheme().bodyLarge)}, {.spacing = 2});
    if (row.subtitle)
        texts->add(muted(*row.subtitle));
    auto* line = new Row({leading, expanded(texts)}, {.spacing = 12, .padding = insets(8, 8)});
    if (row.anchor)
        line->add(new Icon(Icons::pushPinFilled));
    else if (row.position)
        line->add(new Icon(Icons::removeCircle));
    const int index = row.index;
    auto* tile = new Tappable(
        [this, index, anchor = row.anchor] {
            if (anchor)
                return;
            m_choice.tap(index);
            build();
        },
        line);
    tile->setObjectName("groupRow" + QString::number(index));
    tile->setAccessibleName(row.title + (row.subtitle ? ", " + *row.subtitle : QString()));
    tile->setSurface({.radius = 8});
    tile->setInk(Ink::of(colorScheme().onSurface));
    tile->setEnabled(!row.disabled);
    return tile;
}

Task<std::optional<WorkoutGroupResult>> chooseGroup(const QWidget* context, WorkoutSession draft,
                                                    int index) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator || index < 0 || index >= draft.exercises().size())
        co_return std::nullopt;
    const auto page = navigator->push<WorkoutGroupResult>(
        [draft, index](const TypedRoute<WorkoutGroupResult>& route) {
            return new WorkoutGroupEditor(route, draft, index);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/group");
        });
    co_return co_await page.result();
}

} // namespace veltram
