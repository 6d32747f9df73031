#pragma once

// The body figure of a measurement: a front view of the person's sex drawn through a triangle
// mesh whose columns follow the measured girths relative to the height, blended with a softened
// copy of the picture as the body fat rises. Everything here is computed from values and pixels
// alone, so tests check it on images without a screen.

#include "body/body_measurement.h"
#include "engine/runtime/task.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <array>
#include <optional>
#include <vector>

namespace veltram {

/// ":/assets/measurements/male.png" and ":/assets/measurements/female.png", drawn by
/// scripts/measurements at build time.
QString measurementFigureAsset(RfmSex sex);

/// Half the torso's width (`p`) and the inner edge of the arm (`q`) at a height fraction, both
/// from the centre line in fractions of the picture's width.
struct FigureLandmarks {
    double p = 0;
    double q = 0;
};

/// The landmark table read at height fraction `c` (0 at the top): its first row up to 0.2, its
/// last beyond 0.62, and a straight line between the rows around `c` in between.
FigureLandmarks figureLandmarksAt(RfmSex sex, double c);

/// Where the centre line stands and how wide the arm is, in fractions of the picture's width.
double figureCentreLine(RfmSex sex);
double figureArmWidth(RfmSex sex);

/// How much a zone of that centre and radius acts at height fraction `c`: 1 at its centre, down
/// to 0 at its radius along a smooth step.
double figureZoneWeight(double c, double centre, double radius);

/// The girths that move the outline, each with its zone.
enum class FigureZone { chest, waist, hips, thigh, biceps };
double figureZoneCentre(FigureZone zone);
double figureZoneRadius(FigureZone zone);

/// How far the girth departs from the sex's usual share of the height, within −0.28 and 0.35; 0
/// without the height or the girth.
double figureGirthRatio(RfmSex sex, const BodyValues& values, BodyMetric metric);

/// How blurred the skin is, from 0 to 1: 0 without a valid body fat, and rising from 11 % for a
/// man or 19 % for a woman to 1 at 50 %.
double figureSoftness(RfmSex sex, std::optional<double> bodyFat);

/// The warped grid: 73 rows of 13 vertices, each with where it is read in the picture and where
/// it is drawn, both in fractions of the picture and of the canvas. Heights never move.
class FigureMesh {
public:
    static constexpr int rows = 73;
    static constexpr int columns = 13;

    struct Vertex {
        /// Fractions of the picture's width and height.
        QPointF texture;
        /// Fractions of the canvas's width and height.
        QPointF canvas;
    };

    static FigureMesh build(RfmSex sex, const BodyValues& values);

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const Vertex& at(int row, int column) const { return m_vertices[row * columns + column]; }
    /// Two a cell: (U, U + 1, U + 13) and (U + 1, U + 14, U + 13), U = 13 × row + column.
    std::vector<std::array<int, 3>> triangles() const;

private:
    std::vector<Vertex> m_vertices;
};

/// Blurs the skin of the body in straight RGBA bytes of a picture of that size, and returns the
/// result premultiplied: every pixel's colour is replaced by a weighted local mean of the skin
/// around it in proportion to where it lies on the body and how much skin it is.
QByteArray softenMeasurementPixels(const QByteArray& rgba, int width, int height);

/// The picture with its skin softened, worked out on a worker, as a premultiplied RGBA image of
/// the same size. A picture without pixels is the FormatError "Empty measurement texture".
Task<QImage> softenMeasurementTexture(QImage image);

/// Draws the mesh into an image of `pixels` size, every triangle mapped from the picture by its
/// own affine map and sampled bilinearly with the edges clamped; `softened`, when given, is
/// cross-faded in by `softness`. The result is premultiplied and transparent where the picture is.
QImage renderFigure(const FigureMesh& mesh, const QImage& image, const QImage* softened,
                    double softness, QSize pixels);

/// `renderFigure` of that sex and values, kept for the next request of the same ones.
QImage cachedFigure(RfmSex sex, const BodyValues& values, const QImage& image,
                    const QImage* softened, double softness, QSize pixels);

} // namespace veltram
