#ifndef DOTPICTURE_H
#define DOTPICTURE_H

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

private:
    // Light pixels of `area` in 4-connected groups; dots that overlap make one.
    static QList<QList<QPoint>> lightBlobs(const QImage &shot, const QRect &area);
};

#endif // DOTPICTURE_H
