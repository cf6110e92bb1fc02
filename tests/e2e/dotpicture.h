#ifndef DOTPICTURE_H
#define DOTPICTURE_H

#include "e2e/orbitscan.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// Checks a screenshot of the animation on one screen as a user would see it:
// white dots on black, every one on the orbit that the screen's size gives.
class DotPicture
{
public:
    // Empty if `screen` (in screenshot pixels) shows between `fewest` and ten dots
    // as the animation draws them; otherwise what is wrong.
    static QString check(const QImage &shot, const QRect &screen, int fewest);

    // How many lit stretches the orbit in `screen` shows, each one dot or several run
    // together, or -1 when the picture is no one to ten dots on the orbit: more than
    // ten stretches, one narrower than a dot, or light that no dot of a stretch casts.
    // Holds however the dots overlap. `spots` receives the stretches.
    static int dotsApart(const QImage &shot, const QRect &screen, QList<OrbitScan::Spot> *spots);

    // Where a window that embeds the animation shows it: the bounding box of the
    // screenshot's largest area of black.
    static QRect blackArea(const QImage &shot);

private:
    // The animation's measures for a screen of that size: dots' radius 1% of the
    // smaller side plus one pixel, orbit 25 radii round the middle.
    struct Orbit
    {
        explicit Orbit(const QRect &screen);
        // How far the middle of pixel `p` lies from the orbit, out or in.
        double offBy(const QPoint &p) const;

        QPointF centre;
        double radius = 0.0;
        double orbit = 0.0;
    };
    // Antialiasing and the dots' polygons blur their edges by up to this, in pixels.
    static constexpr double edge = 1.5;

    // Pixels of `area` that pass `wanted`, in 4-connected groups; overlapping dots make one.
    static QList<QList<QPoint>> blobs(const QImage &shot, const QRect &area, bool (*wanted)(QRgb));
};

#endif // DOTPICTURE_H
