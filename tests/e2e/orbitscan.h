#ifndef ORBITSCAN_H
#define ORBITSCAN_H

#include <QImage>
#include <QList>
#include <QPointF>

// Finds the animation's dots in a screenshot by walking round their orbit: every
// stretch of light on that circle is a dot, or several dots run together.
class OrbitScan
{
public:
    struct Spot
    {
        double angle = 0.0; // middle of the stretch, degrees counter-clockwise from +x, y up
        double arc = 0.0;   // length of the stretch along the circle, pixels
    };

    // The lit stretches on the circle of radius `orbit` around `centre`, in order of
    // angle. Empty when nothing on it is lit, and also when all of it is.
    static QList<Spot> spots(const QImage &image, QPointF centre, double orbit);

    static bool isLit(QRgb pixel) { return qGray(pixel) >= 128; }
};

#endif // ORBITSCAN_H
