#include "body/body_period_cards.h"

#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "tests/support/themed.h"

#include <chrono>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate first{2024, 5, 8};
const QDate last{2024, 5, 14};

Instant reportTime() {
    return Instant::fromLocal(last, {21, 0});
}

WorkoutSession session(const QString& id, QDate day, QList<WorkoutExercise> exercises) {
    const Instant started = Instant::fromLocal(day, {18, 0});
    return WorkoutSession(
        {.id = id, .startedAt = started, .finishedAt = started + 1h, .exercises = exercises});
}

WorkoutExercise lift(const QString& name, double kg, qint64 reps, qint64 sets = 1,
                     LoadKind kind = LoadKind::external) {
    return WorkoutExercise(
        {.name = name,
         .kind = kind,
         .sets = QList<WorkoutSet>(sets, WorkoutSet({.kg = kg, .reps = reps, .done = true}))});
}

BodyTraining comparedTraining() {
    return BodyTraining::from({session("w1", last,
                                       {lift("Жим лёжа", 85, 5, 3),
                                        lift("Тяга гантели", 30, 8, 3, LoadKind::dumbbellPair)}),
                               session("w2", first, {lift("Присед", 110, 5, 4)}),
                               session("p1", first.addDays(-2),
                                       {lift("Жим лёжа", 80, 5, 3), lift("Присед", 100, 5, 3),
                                        lift("Тяга гантели", 32, 8, 2, LoadKind::dumbbellPair)})},
                              first, last, reportTime());
}

EnergyDay finished(QDate date, double intake) {
    return EnergyDay(EnergyDay::Fields{.date = date, .intakeKcal = intake, .isComplete = true});
}

QString textOf(const QWidget& root, const QString& key) {
    auto* text = qobject_cast<engine::Text*>(findVisible(root, key));
    return text ? text->text() : QString();
}

TEST(BodyPeriodCardsTest, TheTrainingCardComparesAndOpensItsDetails) {
    auto* card = new BodyTrainingCard(comparedTraining());
    TestWindow window(new engine::ScrollView(card), {420, 900});
    EXPECT_EQ(textOf(*card, "bodyTrainingSessions"), "Занятий с рабочими подходами — 2");
    EXPECT_EQ(textOf(*card, "bodyTrainingSets"), "8 → 10");
    EXPECT_EQ(textOf(*card, "bodyTrainingSetsChange"), "+25%");
    EXPECT_EQ(textOf(*card, "bodyTrainingComparison"), "Сравнение с периодом 1 мая — 7 мая 2024");
    ASSERT_NE(findVisible(*card, "bodyTrainingStrength"), nullptr);
    EXPECT_EQ(findVisible(*card, "bodyTrainingPair:0"), nullptr);

    QWidget* details = findVisible(*card, "body-training-details");
    ASSERT_NE(details, nullptr);
    EXPECT_NE(findText(*card, "Общие упражнения · 3"), nullptr);
    click(details);
    // By lower-case name: Жим лёжа, Присед, Тяга гантели.
    EXPECT_EQ(textOf(*card, "bodyTrainingPair:0"), "Жим лёжа");
    EXPECT_EQ(textOf(*card, "bodyTrainingPair:2"), "Тяга гантели");
    EXPECT_NE(findText(*card, "Вес одной гантели"), nullptr);
    EXPECT_EQ(textOf(*card, "bodyTrainingPairChange:1"), "+10%");
    // 30 kg after 32 kg is −6.25 % on paper, but the quotient of the two estimates in doubles lies
    // just above it, at −6.2499999999999956, and is written as such.
    EXPECT_EQ(textOf(*card, "bodyTrainingPairChange:2"), "\u22126,2%");
    EXPECT_EQ(textOf(*card, "bodyTrainingTonnageChange"), "Тоннаж · 3\u202F724 → 4\u202F915 кг");
    saveScreenshot("body_training_card", window);
}

TEST(BodyPeriodCardsTest, TheTrainingCardWithoutWorkOrComparison) {
    auto* empty = new BodyTrainingCard(BodyTraining::from({}, first, last, reportTime()));
    TestWindow emptyWindow(empty);
    EXPECT_NE(findVisible(*empty, "bodyTrainingEmpty"), nullptr);
    EXPECT_EQ(findVisible(*empty, "bodyTrainingSessions"), nullptr);

    auto* alone = new BodyTrainingCard(
        BodyTraining::from({session("w", last, {lift("Жим", 80, 5)})}, first, last, reportTime()));
    TestWindow aloneWindow(alone);
    EXPECT_EQ(textOf(*alone, "bodyTrainingComparison"),
              "Для сравнения нужны рабочие подходы за 1 мая — 7 мая 2024");
    EXPECT_EQ(findVisible(*alone, "body-training-details"), nullptr);

    auto* partial = new BodyTrainingCard(
        BodyTraining::from({session("w", last, {lift("Жим", 80, 5)}),
                            session("p", first.addDays(-1), {lift("Жим", 80, 5)})},
                           first, last, reportTime(), true));
    TestWindow partialWindow(partial);
    EXPECT_NE(
        findText(*partial,
                 "Часть записей недоступна, показаны только прочитанные данные без сравнения"),
        nullptr);
    EXPECT_EQ(findVisible(*partial, "bodyTrainingComparison"), nullptr);
}

TEST(BodyPeriodCardsTest, TheFiguresStackBelowTheirWidthAtLargeText) {
    for (const qreal scale : {1.0, 2.0}) {
        const ScopedTextScale textScale(scale);
        auto* card = new BodyTrainingCard(comparedTraining());
        TestWindow window(new engine::ScrollView(card), {360, 900});
        QWidget* sets = findVisible(*card, "bodyTrainingSets");
        QWidget* tonnage = findVisible(*card, "bodyTrainingTonnage");
        ASSERT_TRUE(sets && tonnage);
        const bool sideBySide = rectIn(*card, sets).top() == rectIn(*card, tonnage).top();
        EXPECT_EQ(sideBySide, scale == 1.0) << scale;
        saveScreenshot(QString("body_training_card_scale_%1").arg(scale), window);
    }
}

TEST(BodyPeriodCardsTest, TheEnergyCardShowsTheMeanAndOpensTheDiary) {
    int opened = 0;
    auto* card = new BodyEnergyCard(
        BodyEnergy::from({finished(last, 2400), finished(first, 2200),
                          EnergyDay(EnergyDay::Fields{.date = first.addDays(1), .weightKg = 80}),
                          finished(first.addDays(-1), 2500)},
                         first, last),
        [&opened] { ++opened; });
    TestWindow window(card, {480, 500});
    EXPECT_EQ(textOf(*card, "bodyEnergyMean"), "2300 ккал");
    EXPECT_EQ(textOf(*card, "bodyEnergyDays"), "Завершённые дни с питанием · 2 из 7");
    EXPECT_EQ(textOf(*card, "bodyEnergyChange"), "-200 ккал в день");
    EXPECT_EQ(textOf(*card, "bodyEnergyPrior"), "Ранее 2500 ккал в день · учтено 1 из 7");
    EXPECT_EQ(textOf(*card, "bodyEnergyOpenDays"), "Незавершённые дни · 1");
    auto* bar = qobject_cast<engine::LinearProgressIndicator*>(findVisible(*card, "bodyEnergyBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(*bar->value(), 2.0 / 7);
    EXPECT_EQ(bar->height(), 6);
    saveScreenshot("body_energy_card", window);

    click(findVisible(*card, "bodyEnergyOpen"));
    EXPECT_EQ(opened, 1);
}

TEST(BodyPeriodCardsTest, TheEnergyCardWithoutFinishedDays) {
    auto* empty = new BodyEnergyCard(BodyEnergy::from({}, first, last), {});
    TestWindow emptyWindow(empty);
    EXPECT_NE(findVisible(*empty, "bodyEnergyEmpty"), nullptr);
    EXPECT_EQ(findVisible(*empty, "bodyEnergyMean"), nullptr);
    click(findVisible(*empty, "bodyEnergyOpen")); // no action: nothing happens

    auto* partial = new BodyEnergyCard(BodyEnergy::from({}, first, last, true), {});
    TestWindow partialWindow(partial);
    EXPECT_EQ(findVisible(*partial, "bodyEnergyEmpty"), nullptr);
    EXPECT_NE(findVisible(*partial, "bodyEnergyPartial"), nullptr);
}

} // namespace
} // namespace veltram::test
