#include "body/body_figure.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

namespace veltram {
namespace {

struct LandmarkRow {
    double c;
    FigureLandmarks female;
    FigureLandmarks male;
};

constexpr std::array<LandmarkRow, 8> landmarkRows = {{
    {0.2, {0.105, 0.145}, {0.11, 0.15}},
    {0.25, {0.118, 0.15}, {0.122, 0.151}},
    {0.3, {0.108, 0.12}, {0.111, 0.128}},
    {0.36, {0.098, 0.143}, {0.111, 0.15}},
    {0.42, {0.128, 0.169}, {0.121, 0.172}},
    {0.5, {0.157, 0.203}, {0.149, 0.191}},
    {0.55, {0.157, 0.2}, {0.155, 0.185}},
    {0.62, {0.14, 0.212}, {0.15, 0.212}},
}};

FigureLandmarks rowOf(const LandmarkRow& row, RfmSex sex) {
    return sex == RfmSex::female ? row.female : row.male;
}

/// The usual girth as a share of the height, by sex.
double reference(RfmSex sex, BodyMetric metric) {
    const bool female = sex == RfmSex::female;
    switch (metric) {
    case BodyMetric::chest:
        return female ? 0.54 : 0.57;
    case BodyMetric::waist:
        return female ? 0.43 : 0.47;
    case BodyMetric::hips:
        return female ? 0.59 : 0.55;
    case BodyMetric::biceps:
        return female ? 0.17 : 0.19;
    case BodyMetric::thigh:
        return female ? 0.33 : 0.32;
    case BodyMetric::weight:
    case BodyMetric::height:
        break;
    }
    return 0;
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

/// `std::clamp` that never asserts: the upper bound wins over the lower one.
double bounded(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

int roundedChannel(double value) {
    return int(std::clamp(std::round(value), 0.0, 255.0));
}

/// Premultiplied ARGB at a point of the picture in pixel coordinates, read between the four
/// nearest pixels, the edges repeated.
struct Sample {
    double a = 0, r = 0, g = 0, b = 0;
};

Sample sample(const QImage& image, double u, double v) {
    const int width = image.width();
    const int height = image.height();
    const double x = u - 0.5;
    const double y = v - 0.5;
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const auto pixel = [&](int px, int py) {
        px = std::clamp(px, 0, width - 1);
        py = std::clamp(py, 0, height - 1);
        return reinterpret_cast<const QRgb*>(image.constScanLine(py))[px];
    };
    const QRgb p00 = pixel(x0, y0), p10 = pixel(x0 + 1, y0);
    const QRgb p01 = pixel(x0, y0 + 1), p11 = pixel(x0 + 1, y0 + 1);
    const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy);
    const double w01 = (1 - fx) * fy, w11 = fx * fy;
    const auto mix = [&](auto channel) {
        return channel(p00) * w00 + channel(p10) * w10 + channel(p01) * w01 + channel(p11) * w11;
    };
    return {mix([](QRgb p) { return qAlpha(p); }), mix([](QRgb p) { return qRed(p); }),
            mix([](QRgb p) { return qGreen(p); }), mix([](QRgb p) { return qBlue(p); })};
}

} // namespace

QString measurementFigureAsset(RfmSex sex) {
    return QStringLiteral(":/assets/measurements/") + enumName(sex) + QStringLiteral(".png");
}

FigureLandmarks figureLandmarksAt(RfmSex sex, double c) {
    if (c <= landmarkRows.front().c)
        return rowOf(landmarkRows.front(), sex);
    if (c > landmarkRows.back().c)
        return rowOf(landmarkRows.back(), sex);
    for (std::size_t i = 1; i < landmarkRows.size(); ++i) {
        if (c > landmarkRows[i].c)
            continue;
        const LandmarkRow& above = landmarkRows[i - 1];
        const LandmarkRow& below = landmarkRows[i];
        const double t = (c - above.c) / (below.c - above.c);
        const FigureLandmarks a = rowOf(above, sex);
        const FigureLandmarks b = rowOf(below, sex);
        return {a.p + (b.p - a.p) * t, a.q + (b.q - a.q) * t};
    }
    return rowOf(landmarkRows.back(), sex);
}

double figureCentreLine(RfmSex sex) {
    return sex == RfmSex::female ? 0.499 : 0.491;
}

double figureArmWidth(RfmSex sex) {
    return sex == RfmSex::female ? 0.07 : 0.081;
}

double figureZoneWeight(double c, double centre, double radius) {
    const double d = std::abs(c - centre) / radius;
    return d < 1 ? 1 - d * d * (3 - 2 * d) : 0;
}

double figureZoneCentre(FigureZone zone) {
    switch (zone) {
    case FigureZone::chest:
        return 0.245;
    case FigureZone::waist:
        return 0.371;
    case FigureZone::hips:
        return 0.489;
    case FigureZone::thigh:
        return 0.592;
    case FigureZone::biceps:
        return 0.28;
    }
    return 0;
}

double figureZoneRadius(FigureZone zone) {
    switch (zone) {
    case FigureZone::chest:
        return 0.11;
    case FigureZone::waist:
        return 0.12;
    case FigureZone::hips:
        return 0.125;
    case FigureZone::thigh:
        return 0.13;
    case FigureZone::biceps:
        return 0.095;
    }
    return 1;
}

double figureGirthRatio(RfmSex sex, const BodyValues& values, BodyMetric metric) {
    const std::optional<double> height = values.value(BodyMetric::height);
    const std::optional<double> girth = values.value(metric);
    const double usual = reference(sex, metric);
    if (!height || !girth || *height <= 0 || usual <= 0)
        return 0;
    return std::clamp(*girth / *height / usual - 1, -0.28, 0.35);
}

double figureSoftness(RfmSex sex, std::optional<double> bodyFat) {
    if (!bodyFat || !validBodyFat(*bodyFat))
        return 0;
    const double base = sex == RfmSex::female ? 19 : 11;
    const double t = clamp01((*bodyFat - base) / (50 - base));
    return t * (2 - t);
}

FigureMesh FigureMesh::build(RfmSex sex, const BodyValues& values) {
    const double chest = figureGirthRatio(sex, values, BodyMetric::chest);
    const double waist = figureGirthRatio(sex, values, BodyMetric::waist);
    const double hips = figureGirthRatio(sex, values, BodyMetric::hips);
    const double biceps = figureGirthRatio(sex, values, BodyMetric::biceps);
    const double thigh = figureGirthRatio(sex, values, BodyMetric::thigh);
    const double b = figureCentreLine(sex);
    const double arm = figureArmWidth(sex);
    const auto weight = [](double c, FigureZone zone) {
        return figureZoneWeight(c, figureZoneCentre(zone), figureZoneRadius(zone));
    };

    FigureMesh mesh;
    mesh.m_vertices.reserve(rows * columns);
    for (int i = 0; i < rows; ++i) {
        const double c = double(i) / (rows - 1);
        const FigureLandmarks mark = figureLandmarksAt(sex, c);
        const double p = mark.p;
        const double q = mark.q;
        const double v =
            1
            + 0.84
                  * (weight(c, FigureZone::chest) * chest + weight(c, FigureZone::waist) * waist
                     + weight(c, FigureZone::hips) * hips);
        const double T = weight(c, FigureZone::thigh) * thigh;
        const double B = weight(c, FigureZone::biceps) * biceps;
        const std::array<double, 6> texture = {0, 0.18 * p, 0.57 * p, p, q, q + arm};
        const double A = bounded(p * v + (p - 0.57 * p) * T, 0, p + 0.65 * (q - p));
        const std::array<double, 6> canvas = {
            0,
            bounded(0.18 * p * v + T * (0.18 * p - 0.57 * p), 0.25 * 0.18 * p, 0.57 * p * v),
            0.57 * p * v,
            A,
            q,
            q + arm * (1 + B)};
        for (int j = 0; j < columns; ++j) {
            const int from = std::abs(j - 6);
            double tx = 0;
            double cx = 0;
            if (j == 0) {
                tx = cx = 0;
            } else if (j == columns - 1) {
                tx = cx = 1;
            } else if (j < 6) {
                tx = b - texture[from];
                cx = b - canvas[from];
            } else {
                tx = b + texture[from];
                cx = b + canvas[from];
            }
            mesh.m_vertices.push_back({QPointF(tx, c), QPointF(cx, c)});
        }
    }
    return mesh;
}

std::vector<std::array<int, 3>> FigureMesh::triangles() const {
    std::vector<std::array<int, 3>> result;
    result.reserve((rows - 1) * (columns - 1) * 2);
    for (int i = 0; i < rows - 1; ++i)
        for (int j = 0; j < columns - 1; ++j) {
            const int u = columns * i + j;
            result.push_back({u, u + 1, u + columns});
            result.push_back({u + 1, u + columns + 1, u + columns});
        }
    return result;
}

QByteArray softenMeasurementPixels(const QByteArray& rgba, int width, int height) {
    QByteArray out = rgba;
    if (width <= 0 || height <= 0 || rgba.size() < qsizetype(width) * height * 4)
        return out;
    const auto* in = reinterpret_cast<const uchar*>(rgba.constData());
    auto* result = reinterpret_cast<uchar*>(out.data());
    const int stride = width + 1;
    // Summed-area tables of the skin mass and of the mass times each colour channel.
    std::vector<double> tables(std::size_t(stride) * (height + 1) * 4, 0.0);
    std::vector<double> skin(std::size_t(width) * height);
    const auto cell = [&](int x, int y, int k) -> double& {
        return tables[(std::size_t(y) * stride + x) * 4 + k];
    };
    for (int y = 0; y < height; ++y) {
        double row[4] = {0, 0, 0, 0};
        for (int x = 0; x < width; ++x) {
            const uchar* px = in + (std::size_t(y) * width + x) * 4;
            const double s = clamp01((double(px[0]) - double(px[2]) - 12) / 14);
            skin[std::size_t(y) * width + x] = s;
            const double m = s * px[3] / 255.0;
            row[0] += m;
            row[1] += m * px[0];
            row[2] += m * px[1];
            row[3] += m * px[2];
            for (int k = 0; k < 4; ++k)
                cell(x + 1, y + 1, k) = cell(x + 1, y, k) + row[k];
        }
    }
    const auto boxSum = [&](int x0, int y0, int x1, int y1, int k) {
        return cell(x1, y1, k) - cell(x0, y1, k) - cell(x1, y0, k) + cell(x0, y0, k);
    };
    const int rx = int(std::round(0.045 * width));
    const int ry = int(std::round(0.043 * height));
    const int firstRow = int(std::ceil(0.15 * height));
    for (int y = firstRow; y < height; ++y) {
        const double v = double(y) / height;
        const double top = clamp01((v - 0.15) / 0.06);
        const double bottom = clamp01((0.95 - v) / 0.07);
        const double u = clamp01((0.52 - v) / 0.07);
        const double k = clamp01((0.61 - v) / 0.06);
        const double upper = clamp01((0.46 - v) / 0.1);
        const double band = clamp01((0.018 - std::abs(v - 0.378)) / 0.018);
        const int y0 = std::clamp(y - ry, 0, height);
        const int y1 = std::clamp(y + ry + 1, 0, height);
        for (int x = 0; x < width; ++x) {
            const std::size_t index = std::size_t(y) * width + x;
            const uchar* px = in + index * 4;
            const double s = skin[index];
            if (s <= 0 || px[3] == 0)
                continue;
            const double d = std::abs(double(x) / width - 0.495);
            const double torso = clamp01((0.23 - d) / 0.08);
            const double centre = clamp01((0.02 - d) / 0.02);
            const double strength = s * top * bottom * (1 - (1 - torso) * (1 - u) * k)
                                    * (0.83 + 0.15 * upper * torso - 0.42 * centre * band);
            if (strength <= 0)
                continue;
            const int x0 = std::clamp(x - rx, 0, width);
            const int x1 = std::clamp(x + rx + 1, 0, width);
            const double mass = boxSum(x0, y0, x1, y1, 0);
            if (mass <= 0)
                continue;
            uchar* target = result + index * 4;
            for (int channel = 0; channel < 3; ++channel) {
                const double mean = boxSum(x0, y0, x1, y1, channel + 1) / mass;
                target[channel] =
                    uchar(roundedChannel(px[channel] * (1 - strength) + mean * strength));
            }
        }
    }
    for (qsizetype i = 0; i + 3 < out.size(); i += 4) {
        const double alpha = uchar(out[i + 3]);
        for (int channel = 0; channel < 3; ++channel)
            out[i + channel] = char(roundedChannel(uchar(out[i + channel]) * alpha / 255.0));
    }
    return out;
}

Task<QImage> softenMeasurementTexture(QImage image) {
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    const int width = straight.width();
    const int height = straight.height();
    if (straight.isNull() || width <= 0 || height <= 0)
        throw FormatError("Empty measurement texture");
    QByteArray bytes(qsizetype(width) * height * 4, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + qsizetype(y) * width * 4, straight.constScanLine(y),
                    std::size_t(width) * 4);
    // The worker has its own copy of the pixels and hands back a new array.
    Task<QByteArray> working = engine::runInBackground(
        [&bytes, width, height] { return softenMeasurementPixels(bytes, width, height); });
    QByteArray softened = co_await std::move(working);
    QImage decoded(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (decoded.isNull() || softened.size() != qsizetype(width) * height * 4)
        throw FormatError("Empty measurement texture");
    for (int y = 0; y < height; ++y)
        std::memcpy(decoded.scanLine(y), softened.constData() + qsizetype(y) * width * 4,
                    std::size_t(width) * 4);
    co_return decoded;
}

QImage renderFigure(const FigureMesh& mesh, const QImage& image, const QImage* softened,
                    double softness, QSize pixels) {
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (image.isNull() || pixels.isEmpty())
        return out;
    const QImage base = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage soft;
    const double blend = softened && !softened->isNull() ? clamp01(softness) : 0;
    if (blend > 0)
        soft = softened->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double W = base.width();
    const double H = base.height();
    const double softW = blend > 0 ? soft.width() : 0;
    const double softH = blend > 0 ? soft.height() : 0;
    const double w = pixels.width();
    const double h = pixels.height();
    const std::vector<FigureMesh::Vertex>& vertices = mesh.vertices();
    for (const std::array<int, 3>& triangle : mesh.triangles()) {
        QPointF p[3];
        QPointF t[3];
        for (int k = 0; k < 3; ++k) {
            const FigureMesh::Vertex& vertex = vertices[std::size_t(triangle[k])];
            p[k] = QPointF(vertex.canvas.x() * w, vertex.canvas.y() * h);
            t[k] = vertex.texture;
        }
        const double area = (p[1].x() - p[0].x()) * (p[2].y() - p[0].y())
                            - (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
        if (std::abs(area) < 1e-12)
            continue;
        const int left = std::max(0, int(std::floor(std::min({p[0].x(), p[1].x(), p[2].x()}))));
        const int right =
            std::min(pixels.width() - 1, int(std::ceil(std::max({p[0].x(), p[1].x(), p[2].x()}))));
        const int topRow = std::max(0, int(std::floor(std::min({p[0].y(), p[1].y(), p[2].y()}))));
        const int bottomRow =
            std::min(pixels.height() - 1, int(std::ceil(std::max({p[0].y(), p[1].y(), p[2].y()}))));
        constexpr double edge = -1e-9;
        for (int y = topRow; y <= bottomRow; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            const double cy = y + 0.5;
            for (int x = left; x <= right; ++x) {
                const double cx = x + 0.5;
                const double l0 =
                    ((p[1].x() - cx) * (p[2].y() - cy) - (p[2].x() - cx) * (p[1].y() - cy)) / area;
                const double l1 =
                    ((p[2].x() - cx) * (p[0].y() - cy) - (p[0].x() - cx) * (p[2].y() - cy)) / area;
                const double l2 = 1 - l0 - l1;
                if (l0 < edge || l1 < edge || l2 < edge)
                    continue;
                const double fx = l0 * t[0].x() + l1 * t[1].x() + l2 * t[2].x();
                const double fy = l0 * t[0].y() + l1 * t[1].y() + l2 * t[2].y();
                Sample colour = sample(base, fx * W, fy * H);
                if (blend > 0) {
                    const Sample other = sample(soft, fx * softW, fy * softH);
                    colour = {colour.a * (1 - blend) + other.a * blend,
                              colour.r * (1 - blend) + other.r * blend,
                              colour.g * (1 - blend) + other.g * blend,
                              colour.b * (1 - blend) + other.b * blend};
                }
                const int alpha = roundedChannel(colour.a);
                line[x] = qRgba(std::min(roundedChannel(colour.r), alpha),
                                std::min(roundedChannel(colour.g), alpha),
                                std::min(roundedChannel(colour.b), alpha), alpha);
            }
        }
    }
    return out;
}

QImage cachedFigure(RfmSex sex, const BodyValues& values, const QImage& image,
                    const QImage* softened, double softness, QSize pixels) {
    struct Entry {
        RfmSex sex;
        BodyValues values;
        qint64 image;
        qint64 softened;
        double softness;
        QSize pixels;
        QImage render;
    };
    // A few renders are enough: the form's figure and the open history entries.
    static std::list<Entry> cache;
    constexpr std::size_t limit = 24;
    const qint64 softKey = softened && softness > 0 ? softened->cacheKey() : 0;
    const double softnessKey = softKey ? softness : 0;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->sex == sex && it->values == values && it->image == image.cacheKey()
            && it->softened == softKey && it->softness == softnessKey && it->pixels == pixels) {
            cache.splice(cache.begin(), cache, it);
            return cache.front().render;
        }
    QImage render = renderFigure(FigureMesh::build(sex, values), image,
                                 softKey ? softened : nullptr, softnessKey, pixels);
    cache.push_front({sex, values, image.cacheKey(), softKey, softnessKey, pixels, render});
    if (cache.size() > limit)
        cache.pop_back();
    return render;
}

} // namespace veltram
