#include "engine/runtime/async.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/text.h"
#include "illustrations/muscle_anatomy.h"
#include "progress/detail_screen.h"
#include "tests/progress/progress_screen_views.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/exercise_guide_diagram.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_muscle_figures.h"
#include "workouts/workout_muscles.h"

#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

bool warm(const QColor& pixel) {
    return pixel.red() > pixel.green() + 50 && pixel.red() > pixel.blue() + 70;
}

int warmPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += warm(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

class ExerciseIllustrationsTest : public WindowFixture {
protected:
    const ProgressScreenViews screenViews;

    void show(QWidget* content, QSize size = {900, 800}) {
        openPage(
            [content](QWidget*) {
                auto* column = new Column({}, {.spacing = 8, .padding = QMargins(16, 16, 16, 16)});
                column->add(content);
                return column;
            },
            size);
        settle();
        bodiesDrawn();
    }

    /// The figures' pictures painted too: once a figure is first painted, workers decode its
    /// body and draw its picture (and a summary's figures wait for their outlines, read on a
    /// worker, before they are made), each step resumed on the UI thread.
    void bodiesDrawn() {
        for (int round = 0; round < 3; ++round) {
            engine::settleQueuedWork();
            settle();
        }
    }
};

/// A point of the figure's image space inside the body's outline that no region covers: only the
/// body shows there.
QPointF bareBody(const art::Anatomy& figure) {
    for (qreal y = figure.bounds.top(); y < figure.bounds.bottom(); y += 8) {
        const QPointF point(figure.bounds.center().x(), y);
        if (figure.outline.contains(point) && !figure.regionAt(point)
            && figure.outline.contains(point + QPointF(0, 8)))
            return point + QPointF(0, 4);
    }
    return {};
}

TEST_F(ExerciseIllustrationsTest, TheGuideShowsTheDrawnStartAndEndOfItsOwnExercise) {
    const WorkoutExercise bench({.name = "Жим лёжа"});
    show(makeWorkoutExerciseGuideButton(bench, {.withThumbnail = true}));
    const ExerciseGuide* guide = workoutExerciseGuide("Жим лёжа");
    ASSERT_TRUE(guide);
    auto* thumbnail = visible("guideButton")->findChild<ExerciseGuideDiagram*>();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(48, 64));
    EXPECT_TRUE(thumbnail->atEnd());
    EXPECT_EQ(thumbnail->guide(), *guide);

    click(visible("guideButton"));
    settle();
    ASSERT_TRUE(visible("guideDialog"));
    auto* start = visible("guideDiagramStart");
    auto* end = visible("guideDiagramEnd");
    ASSERT_TRUE(start && end);
    for (auto* picture : {start, end}) {
        auto* diagram = dynamic_cast<ExerciseGuideDiagram*>(picture);
        ASSERT_TRUE(diagram);
        EXPECT_EQ(diagram->guide(), *guide);
        // Three wide for four high.
        EXPECT_NEAR(double(picture->width()) / picture->height(), 0.75, 0.02);
        const QImage drawn = picture->grab().toImage();
        EXPECT_GT(warmPixels(drawn), 0) << "the chest is painted as the primary muscle";
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 3), QColor(0xFA, 0xF9, 0xF6));
    }
    EXPECT_FALSE(dynamic_cast<ExerciseGuideDiagram*>(start)->atEnd());
    EXPECT_NE(start->grab().toImage(), end->grab().toImage());
    // The drawing lowers the bar to the chest at the start and presses it up at the end: each
    // stage's title stands over the picture it names.
    QStringList titles;
    for (Text* title : visible("guideDialog")->findChildren<Text*>("guideStageTitle")) {
        auto* picture = title->parentWidget()->findChild<ExerciseGuideDiagram*>();
        ASSERT_TRUE(picture);
        titles.append(title->text() + (picture->atEnd() ? " · end" : " · start"));
    }
    EXPECT_EQ(titles, QStringList({"Гриф у груди · start", "Гриф вверху · end"}));
    auto* muscles = qobject_cast<Text*>(visible("guideMuscles"));
    ASSERT_TRUE(muscles);
    EXPECT_EQ(muscles->text(), "Основная нагрузка · Грудь\nАкцент · Середина груди\n"
                               "По 0,5 подхода · Трицепсы, Передняя дельта");
    saveScreenshot("exercise_guide_drawn", *window);
}

TEST_F(ExerciseIllustrationsTest, TheGuideDialogFollowsTheWindowsWidthWhileOpen) {
    show(makeWorkoutExerciseGuideButton(WorkoutExercise({.name = "Жим лёжа"})), {1280, 800});
    click(visible("guideButton"));
    settle();
    ASSERT_TRUE(visible("guideDialog"));
    const auto at = [this](const QString& key) {
        return visible(key)->mapTo(window.get(), QPoint());
    };
    const auto sideBySide = [&] {
        return at("guideDiagramStart").y() == at("guideDiagramEnd").y()
               && at("guideDiagramEnd").x() > at("guideDiagramStart").x();
    };
    EXPECT_TRUE(sideBySide());
    resize(360, 800);
    settle();
    EXPECT_FALSE(sideBySide());
    EXPECT_GT(at("guideDiagramEnd").y(), at("guideDiagramStart").y());
    EXPECT_EQ(at("guideDialog").x(), 12);
    EXPECT_EQ(visible("guideDialog")->width(), 360 - 24);
    saveScreenshot("exercise_guide_360", *window);
    resize(1280, 800);
    settle();
    EXPECT_TRUE(sideBySide());
}

TEST_F(ExerciseIllustrationsTest, TheGuideIsHeadedByTheExerciseAndItsStagesByTheirTitles) {
    const WorkoutExercise bench({.name = "Жим лёжа"});
    show(makeWorkoutExerciseGuideButton(bench, {.withThumbnail = true}));
    click(visible("guideButton"));
    settle();
    QWidget* dialog = visible("guideDialog");
    ASSERT_TRUE(dialog);
    const QString title = workoutExerciseTitle(bench);
    EXPECT_EQ(dialog->accessibleName(), title);
    QStringList headings;
    Text* first = nullptr;
    for (Text* text : dialog->findChildren<Text*>()) {
        if (!text->isVisible() || accessibleRoleOf(text) != QAccessible::Heading)
            continue;
        headings.append(text->text());
        if (!first || text->mapTo(dialog, QPoint()).y() < first->mapTo(dialog, QPoint()).y())
            first = text;
    }
    EXPECT_EQ(headings, QStringList({title, "Гриф у груди", "Гриф вверху"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), title);
    // The name stands where every dialog's title stands, 24 inside the panel's border, with no
    // blank band above it.
    EXPECT_GE(first->mapTo(dialog, QPoint()).y(), 24);
    EXPECT_LE(first->mapTo(dialog, QPoint()).y(), 25);
}

TEST(GuideStageTexts, ThePressesGoFromTheBarAtTheChestToTheArmsStraightUp) {
    const struct {
        const char* imageId;
        const char* first;
        const char* second;
    } cases[] = {
        {"bench-press", "Гриф у груди", "Гриф вверху"},
        {"barbell-incline-press", "Гриф у верхней части груди", "Гриф вверху"},
        {"barbell-overhead-press", "Гриф у плеч", "Гриф над головой"},
    };
    for (const auto& [imageId, first, second] : cases) {
        const GuideStageTexts texts = guideStageTexts(imageId, true);
        EXPECT_EQ(texts.first, first) << imageId;
        EXPECT_EQ(texts.second, second) << imageId;
    }
}

TEST(WorkoutExerciseMusclesText, ListsPrimariesTheirAccentAndWhatCountsHalf) {
    const struct {
        MuscleProfile muscles;
        QString text;
    } cases[] = {
        {{}, ""},
        {{.primary = {MuscleGroup::quadriceps}}, "Основная нагрузка · Квадрицепсы"},
        {{.assisting = {MuscleGroup::triceps, MuscleGroup::shoulders},
          .assistingFocus = {MuscleFocus::frontDelts, MuscleFocus::sideDelts}},
         "Группа мышц не указана\nПо 0,5 подхода · Трицепсы, Передняя дельта, Средняя дельта"},
        {{.primary = {MuscleGroup::glutes, MuscleGroup::hamstrings},
          .primaryFocus = {MuscleFocus::gluteMax}},
         "Основная нагрузка · Ягодицы, Бицепс бедра\nАкцент · Большая ягодичная"},
    };
    for (const auto& example : cases) {
        QString expected = example.text;
        // The labels are the catalog's own.
        expected.replace("Квадрицепсы", label(MuscleGroup::quadriceps))
            .replace("Трицепсы", label(MuscleGroup::triceps))
            .replace("Передняя дельта", label(MuscleFocus::frontDelts))
            .replace("Средняя дельта", label(MuscleFocus::sideDelts))
            .replace("Ягодицы", label(MuscleGroup::glutes))
            .replace("Бицепс бедра", label(MuscleGroup::hamstrings))
            .replace("Большая ягодичная", label(MuscleFocus::gluteMax));
        EXPECT_EQ(workoutExerciseMusclesText(example.muscles), expected);
    }
}

/// The widget point of a point in the figure's image space, placed as the figure places it.
QPoint onFigure(const QWidget& view, const art::Anatomy& figure, QPointF image, const QWidget& to) {
    const QRectF& bounds = figure.bounds;
    const qreal scale = std::min(view.width() / bounds.width(), view.height() / bounds.height());
    const QPointF corner((view.width() - bounds.width() * scale) / 2,
                         (view.height() - bounds.height() * scale) / 2);
    return view.mapTo(&to, (corner + (image - bounds.topLeft()) * scale).toPoint());
}

QPointF middleOf(const art::Anatomy& figure, MuscleGroup group) {
    return figure.region(group)->toFillPolygons().first().boundingRect().center();
}

TEST_F(ExerciseIllustrationsTest, TheFiguresPaintTheChosenGroupAndReportEveryTappedRegion) {
    const auto set = art::anatomySet();
    ASSERT_TRUE(set);
    std::array<double, 15> values{};
    values[std::size_t(MuscleGroup::chest)] = 20;
    std::optional<MuscleGroup> tapped;
    auto* figures =
        new WorkoutMuscleFigures({.values = values,
                                  .selected = MuscleGroup::chest,
                                  .onSelect = [&](MuscleGroup group) { tapped = group; },
                                  .onlySelected = true});
    show(figures, {600, 800});
    QWidget* front = visible("muscleFigure_male-front");
    QWidget* back = visible("muscleFigure_male-back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->height(), qRound(art::muscleFigureHeight(figures->width())));
    EXPECT_TRUE(findText(*figures, "Спереди"));
    EXPECT_TRUE(findText(*figures, "Сзади"));
    const art::Anatomy& male = set->constFind("male-front").value();
    const art::Anatomy& maleBack = set->constFind("male-back").value();

    const QImage shown = front->grab().toImage();
    const QPoint chest = onFigure(*front, male, middleOf(male, MuscleGroup::chest), *front);
    const QPoint abs = onFigure(*front, male, middleOf(male, MuscleGroup::abs), *front);
    EXPECT_TRUE(warm(shown.pixelColor(chest))) << shown.pixelColor(chest).name().toStdString();
    const QColor grey = shown.pixelColor(abs);
    EXPECT_LE(std::abs(grey.red() - grey.blue()), 2) << "only the selected group is painted";
    EXPECT_EQ(shown.pixelColor(2, 2), window->grab().toImage().pixelColor(2, 2))
        << "nothing shows outside the body";
    const QColor body = shown.pixelColor(onFigure(*front, male, bareBody(male), *front));
    EXPECT_EQ(body.alpha(), 255) << "the body, decoded on a worker";
    EXPECT_LE(std::abs(body.red() - body.blue()), 2);
    EXPECT_NE(body, window->grab().toImage().pixelColor(2, 2));
    EXPECT_EQ(warmPixels(back->grab().toImage()), 0) << "the back figure has no chest";
    saveScreenshot("muscle_figures_chest", *window);

    const struct {
        QWidget* view;
        const art::Anatomy* figure;
        MuscleGroup group;
    } taps[] = {{front, &male, MuscleGroup::chest},
                {front, &male, MuscleGroup::abs},
                {front, &male, MuscleGroup::quadriceps},
                {back, &maleBack, MuscleGroup::glutes},
                {back, &maleBack, MuscleGroup::lats}};
    for (const auto& example : taps) {
        SCOPED_TRACE(enumName(example.group).toStdString());
        tapped.reset();
        const QPoint point = onFigure(*example.view, *example.figure,
                                      middleOf(*example.figure, example.group), *window);
        EXPECT_EQ(figures->groupAt(figures->mapFrom(window.get(), point)), example.group);
        clickAt(point);
        EXPECT_EQ(tapped, example.group);
    }
    tapped.reset();
    clickAt(onFigure(*front, male, {512, 1450}, *window));
    EXPECT_FALSE(tapped) << "between the feet lies no region";
}

TEST_F(ExerciseIllustrationsTest, TheShouldersOfEachFigureTakeTheirOwnShare) {
    std::array<double, 15> values{};
    values[std::size_t(MuscleGroup::chest)] = 10;
    values[std::size_t(MuscleGroup::shoulders)] = 10;
    auto* figures = new WorkoutMuscleFigures({.female = true,
                                              .values = values,
                                              .shoulders = WorkoutMuscleFigures::Shoulders{10, 0},
                                              .onSelect = [](MuscleGroup) {}});
    show(figures, {600, 800});
    const auto set = art::anatomySet();
    QWidget* front = visible("muscleFigure_female-front");
    QWidget* back = visible("muscleFigure_female-back");
    ASSERT_TRUE(front && back);
    const art::Anatomy& womanFront = set->constFind("female-front").value();
    const art::Anatomy& womanBack = set->constFind("female-back").value();
    const QColor onFront = front->grab().toImage().pixelColor(
        onFigure(*front, womanFront, middleOf(womanFront, MuscleGroup::shoulders), *front));
    const QColor onBack = back->grab().toImage().pixelColor(
        onFigure(*back, womanBack, middleOf(womanBack, MuscleGroup::shoulders), *back));
    EXPECT_TRUE(warm(onFront)) << "the largest value: orange";
    EXPECT_FALSE(warm(onBack));
    EXPECT_GT(onBack.red(), onBack.blue()) << "nothing: the red-brown of tone 0";
}

TEST_F(ExerciseIllustrationsTest, FiguresThatCannotBeReadSayThatTheValuesFollowBelow) {
    const auto female = std::make_shared<art::AnatomySet>();
    female->insert("male-front", art::anatomySet()->value("male-front"));
    female->insert("male-back", art::anatomySet()->value("male-back"));
    auto* column = new Column({}, {.spacing = 8});
    column->add(new WorkoutMuscleFigures({.onSelect = [](MuscleGroup) {}}, nullptr));
    column->add(new WorkoutMuscleFigures({.female = true, .onSelect = [](MuscleGroup) {}}, female));
    show(column);
    const QList<QWidget*> unavailable = column->findChildren<QWidget*>("muscleFiguresUnavailable");
    ASSERT_EQ(unavailable.size(), 2);
    for (QWidget* text : unavailable) {
        EXPECT_EQ(qobject_cast<Text*>(text)->text(),
                  "Схема недоступна. Все значения перечислены ниже");
        EXPECT_EQ(text->height(), 260);
    }
    EXPECT_FALSE(column->findChild<QWidget*>("muscleFigure_male-front"));
}

TEST_F(ExerciseIllustrationsTest, TheSummaryShowsTheWorkoutsLoadOnTheFigures) {
    const WorkoutSession bench = workout({exercise("Жим лёжа", {doneSet(60, 8), doneSet(60, 8)})});
    openPage(keyed("home"), {900, 1400});
    pushPage<WorkoutSession>(
        [bench](const TypedRoute<WorkoutSession>& route) {
            return new WorkoutDetailScreen(route, {.workout = bench});
        },
        "detail");
    settle();
    ASSERT_TRUE(visible("detailMusclesToggle"));
    click(visible("detailMusclesToggle"));
    settle();
    bodiesDrawn();
    QWidget* front = visible("muscleFigure_male-front");
    ASSERT_TRUE(front);
    const art::Anatomy& male = art::anatomySet()->constFind("male-front").value();
    const QImage shown = front->grab().toImage();
    // Chest has the most sets: the top tone; the assisting triceps half as many: tone 1.
    EXPECT_TRUE(
        warm(shown.pixelColor(onFigure(*front, male, middleOf(male, MuscleGroup::chest), *front))));
    const QColor quads =
        shown.pixelColor(onFigure(*front, male, middleOf(male, MuscleGroup::quadriceps), *front));
    EXPECT_GT(quads.red(), quads.blue()) << "no sets: tone 0";
    saveScreenshot("workout_summary_figures", *window);
}

} // namespace
} // namespace veltram::test
