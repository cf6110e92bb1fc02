#include "e2e/orbitscan.h"

#include <QtMath>

QList<OrbitScan::Spot> OrbitScan::spots(const QImage &image, QPointF centre, double orbit)
{
    // Steps of a quarter pixel along the circle, so a dot's edges are found to that.
    const int steps = qCeil(2.0 * M_PI * orbit * 4.0);
    QVector<bool> lit(steps);
    for (int i = 0; i < steps; ++i) {
        const double a = 2.0 * M_PI * i / steps;
        const QPoint p = (centre + QPointF(std::cos(a) * orbit, -std::sin(a) * orbit)).toPoint();
        lit[i] = image.valid(p) && isLit(image.pixel(p));
    }

    // Start the walk on a dark step, so no stretch is cut in two at angle 0.
    const int dark = int(lit.indexOf(false));
    QList<Spot> found;
    if (dark < 0)
        return found;
    for (int k = 1, runStart = -1; k <= steps; ++k) {
        const int i = dark + k;
        if (lit[i % steps] && runStart < 0)
            runStart = i;
        if (!lit[i % steps] && runStart >= 0) {
            const double first = runStart, last = i - 1;
            double angle = std::fmod((first + last) * 0.5 * 360.0 / steps, 360.0);
            found.append({angle, (last - first + 1) * 2.0 * M_PI * orbit / steps});
            runStart = -1;
        }
    }
    std::sort(found.begin(), found.end(), [](const Spot &a, const Spot &b) { return a.angle < b.angle; });
    return found;
}
