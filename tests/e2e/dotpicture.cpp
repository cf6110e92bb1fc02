#include "e2e/dotpicture.h"

#include <QVector>

#include <cmath>

static bool isLight(QRgb pixel)
{
    return qGray(pixel) >= 128;
}

QList<QList<QPoint>> DotPicture::lightBlobs(const QImage &shot, const QRect &area)
{
    const QRect inside = area & shot.rect();
    QVector<bool> seen(shot.width() * shot.height());
    auto visit = [&](const QPoint &p) {
        if (!inside.contains(p) || seen[p.y() * shot.width() + p.x()] || !isLight(shot.pixel(p)))
            return false;
        seen[p.y() * shot.width() + p.x()] = true;
        return true;
    };
    QList<QList<QPoint>> blobs;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!visit(QPoint(x, y)))
                continue;
            QList<QPoint> blob;
            QList<QPoint> todo{QPoint(x, y)};
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                blob.append(p);
                for (const QPoint &step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    if (visit(p + step))
                        todo.append(p + step);
                }
            }
            blobs.append(blob);
        }
    }
    return blobs;
}

QString DotPicture::check(const QImage &shot, const QRect &screen, int fewest)
{
    // A dot's radius is 1% of the smaller side plus one pixel; dots orbit at 25 radii.
    const double radius = std::min(screen.width(), screen.height()) * 0.01 + 1;
    const double orbit = 25 * radius;
    const QPointF centre = QRectF(screen).center();

    const QList<QList<QPoint>> blobs = lightBlobs(shot, screen);
    if (blobs.size() < fewest || blobs.size() > 10)
        return QStringLiteral("%1 light blobs").arg(blobs.size());

    int smallest = INT_MAX;
    bool white = false;
    for (const QList<QPoint> &blob : blobs) {
        smallest = std::min(smallest, int(blob.size()));
        for (const QPoint &p : blob) {
            white = white || shot.pixel(p) == qRgb(255, 255, 255);
            const double off = std::hypot(p.x() - centre.x(), p.y() - centre.y()) - orbit;
            if (std::abs(off) > radius + 1.5)
                return QStringLiteral("light pixel at %1,%2 is %3 px off the orbit")
                    .arg(p.x()).arg(p.y()).arg(off);
        }
    }
    if (!white)
        return QStringLiteral("no white pixel");
    // A dot alone covers about the disc of its radius: a 23-sided polygon, antialiased.
    const double disc = M_PI * radius * radius;
    if (smallest < 0.75 * disc || smallest > 1.15 * disc)
        return QStringLiteral("smallest blob has %1 pixels, a dot about %2").arg(smallest).arg(disc);

    // Black elsewhere: the centre and the corners.
    const QRect in = screen.adjusted(0, 0, -1, -1);
    for (const QPoint &p : {centre.toPoint(), in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight()}) {
        if (shot.pixel(p) != qRgb(0, 0, 0))
            return QStringLiteral("pixel at %1,%2 is not black").arg(p.x()).arg(p.y());
    }
    return QString();
}
