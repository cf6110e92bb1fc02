/*
 * Checks screenshots of the dot animation against the geometry that one screen's size implies.
 * Orbit derives the dot radius and orbit radius from the screen. check groups lit pixels into
 * 4-connected blobs and tests their count, distance from the orbit, the smallest blob's size and
 * the black background. dotsApart instead takes OrbitScan's lit stretches along the orbit and
 * requires every lit pixel to lie near the orbit and within some stretch's angular reach.
 * blackArea reuses blobs on pure black pixels to find where an embedded animation sits. All
 * functions are static and share only the edge tolerance.
 */
#include "e2e/dotpicture.h"

#include <QVector>
#include <QtMath>

#include <algorithm>
#include <cmath>

// Worked example: a 1920x1080 screen gives centre (960,540), radius 1080*0.01+1 = 11.8 and orbit
// 25*11.8 = 295 pixels.
DotPicture::Orbit::Orbit(const QRect &screen)
    : centre(QRectF(screen).center()),
      radius(std::min(screen.width(), screen.height()) * 0.01 + 1),
      orbit(25 * radius)
{
}

double DotPicture::Orbit::offBy(const QPoint &p) const
{
    // Adding 0.5 measures from the pixel's middle; the result is positive outside the circle and
    // negative inside.
    return std::hypot(p.x() + 0.5 - centre.x(), p.y() + 0.5 - centre.y()) - orbit;
}

QList<QList<QPoint>> DotPicture::blobs(const QImage &shot, const QRect &area, bool (*wanted)(QRgb))
{
    // Clipping to the shot keeps every visited point inside the image, and `seen` spans the whole
    // shot, so indices use the shot's width.
    const QRect inside = area & shot.rect();
    QVector<bool> seen(shot.width() * shot.height());
    // Accepts and marks a pixel at most once, so each pixel joins exactly one blob and the fill
    // cannot revisit.
    auto visit = [&](const QPoint &p) {
        if (!inside.contains(p) || seen[p.y() * shot.width() + p.x()] || !wanted(shot.pixel(p)))
            return false;
        seen[p.y() * shot.width() + p.x()] = true;
        return true;
    };
    QList<QList<QPoint>> found;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!visit(QPoint(x, y)))
                continue;
            QList<QPoint> blob;
            // Iterative flood fill with an explicit stack, so a large region cannot overflow the
            // call stack.
            QList<QPoint> todo{QPoint(x, y)};
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                blob.append(p);
                for (const QPoint &step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    if (visit(p + step))
                        todo.append(p + step);
                }
            }
            found.append(blob);
        }
    }
    return found;
}

QString DotPicture::check(const QImage &shot, const QRect &screen, int fewest)
{
    const Orbit dots(screen);
    const QList<QList<QPoint>> light = blobs(shot, screen, OrbitScan::isLit);
    // Fewer than `fewest` or more than ten blobs fails, before any per-pixel test.
    if (light.size() < fewest || light.size() > 10)
        return QStringLiteral("%1 light blobs").arg(light.size());

    int smallest = INT_MAX;
    bool white = false;
    for (const QList<QPoint> &blob : light) {
        smallest = std::min(smallest, int(blob.size()));
        for (const QPoint &p : blob) {
            // At least one pure white pixel is required, since antialiased edges alone are only
            // grey.
            white = white || shot.pixel(p) == qRgb(255, 255, 255);
            const double off = dots.offBy(p);
            // For radius 11.8 a lit pixel may lie at most 13.3 pixels in or out of the orbit.
            if (std::abs(off) > dots.radius + edge)
                return QStringLiteral("light pixel at %1,%2 is %3 px off the orbit")
                    .arg(p.x()).arg(p.y()).arg(off);
        }
    }
    if (!white)
        return QStringLiteral("no white pixel");
    // A dot alone covers about the disc of its radius: a 23-sided polygon, antialiased.
    const double disc = M_PI * dots.radius * dots.radius;
    // The smallest blob is taken as a lone dot; for radius 11.8 the disc is about 437 pixels, so
    // 328 to 503 pixels pass.
    if (smallest < 0.75 * disc || smallest > 1.15 * disc)
        return QStringLiteral("smallest blob has %1 pixels, a dot about %2").arg(smallest).arg(disc);

    // Black elsewhere: the centre and the corners.
    const QRect in = screen.adjusted(0, 0, -1, -1);
    // `in` has its last row and column inside the screen, so the four corners are screen pixels;
    // the centre is rounded to a pixel.
    for (const QPoint &p : {dots.centre.toPoint(), in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight()}) {
        if (shot.pixel(p) != qRgb(0, 0, 0))
            return QStringLiteral("pixel at %1,%2 is not black").arg(p.x()).arg(p.y());
    }
    return QString();
}

int DotPicture::dotsApart(const QImage &shot, const QRect &screen, QList<OrbitScan::Spot> *spots)
{
    const Orbit dots(screen);
    // The copy works in screen-local coordinates, and RGB32 lets each scan line be read directly
    // as QRgb values.
    const QImage area = shot.copy(screen).convertToFormat(QImage::Format_RGB32);
    *spots = OrbitScan::spots(area, dots.centre - screen.topLeft(), dots.orbit);
    if (spots->isEmpty() || spots->size() > 10)
        return -1;
    // However dots overlap, each stretch spans at least one whole dot.
    for (const OrbitScan::Spot &spot : qAsConst(*spots)) {
        // With radius 11.8 each stretch must be at least 20.6 pixels long.
        if (spot.arc < 2 * (dots.radius - edge))
            return -1;
    }
    // Each lit pixel lies within a radius of some dot's centre: no farther than that
    // from the orbit, and beside no more than that of the stretch that dot is in.
    const QPoint offset = screen.topLeft();
    for (int y = 0; y < area.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(area.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            if (!OrbitScan::isLit(line[x]))
                continue;
            const QPoint p = offset + QPoint(x, y);
            if (std::abs(dots.offBy(p)) > dots.radius + edge)
                return -1;
            const QPointF out = QPointF(p) + QPointF(0.5, 0.5) - dots.centre;
            // y is negated so angles run counter-clockwise with y up, matching Spot's angle
            // convention.
            const double angle = qRadiansToDegrees(std::atan2(-out.y(), out.x()));
            const bool covered = std::any_of(spots->cbegin(), spots->cend(), [&](const OrbitScan::Spot &spot) {
                // remainder wraps the difference into -180..180 degrees, so spots near 0 and 360
                // still match; for arc 24 on orbit 295 the reach is (12+1.5)/295 rad, about 2.6
                // degrees.
                const double apart = std::abs(std::remainder(angle - spot.angle, 360.0));
                return apart <= qRadiansToDegrees((spot.arc / 2 + edge) / dots.orbit);
            });
            if (!covered)
                return -1;
        }
    }
    return int(spots->size());
}

QRect DotPicture::blackArea(const QImage &shot)
{
    // RGB_MASK ignores alpha, so only the colour must be zero.
    const QList<QList<QPoint>> black = blobs(shot, shot.rect(), [](QRgb p) { return (p & RGB_MASK) == 0; });
    QRect largest;
    int most = 0;
    for (const QList<QPoint> &blob : black) {
        // The strict comparison keeps the first of equally large blobs.
        if (blob.size() <= most)
            continue;
        most = int(blob.size());
        largest = QRect();
        // The union of one-pixel rectangles is the blob's bounding box; no black pixel leaves it
        // empty.
        for (const QPoint &p : blob)
            largest |= QRect(p, QSize(1, 1));
    }
    return largest;
}
