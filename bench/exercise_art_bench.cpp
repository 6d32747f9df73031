#include "bench/screen_benchmarks.h"
#include "illustrations/art_cache.h"
#include "illustrations/art_canvas.h"
#include "illustrations/exercise_art.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_exercise_guide.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

/// The first thirty pictures of the catalogue with their muscles, as a list of exercises shows.
QList<std::pair<const ExerciseGuide*, const WorkoutPreset*>> guides() {
    QList<std::pair<const ExerciseGuide*, const WorkoutPreset*>> found;
    for (const WorkoutPreset& preset : workoutPresets()) {
        if (const ExerciseGuide* guide = workoutExerciseGuide(preset.name()))
            found.append({guide, &preset});
        if (found.size() == 30)
            break;
    }
    return found;
}

/// One technique picture of 270 × 240 pixels painted afresh, as its first showing costs.
void paintTechniquePicture(benchmark::State& state) {
    const auto pictures = guides();
    qsizetype index = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const auto& [guide, preset] = pictures[index++ % pictures.size()];
        QImage image(270, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            art::PainterCanvas canvas(painter);
            art::paintExerciseArt(canvas, QSizeF(270, 240), *guide, false, preset->muscles());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

/// The same picture taken from the kept ones, as a list scrolled back shows it; a copy should cost
/// a fraction of a painting (well under 3 ms).
void takeKeptTechniquePicture(benchmark::State& state) {
    const auto pictures = guides();
    for (const auto& [guide, preset] : pictures)
        art::exerciseArtImage(*guide, false, preset->muscles(), {270, 240}, 1);
    qsizetype index = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const auto& [guide, preset] = pictures[index++ % pictures.size()];
        const QImage image = art::exerciseArtImage(*guide, false, preset->muscles(), {270, 240}, 1);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(paintTechniquePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(takeKeptTechniquePicture)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
