#include "animation/qtorvane.h"
#include "animation/qvball.h"
#include "unit/offscreencontext.h"

#include <QtTest>
#include <cmath>

// Lets a test set the logical resolution and step the clock by hand.
class TestOrvane : public QtOrvane
{
public:
    int dpiX = 0;
    int dpiY = 0;
    using QtOrvane::advanceTo;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmDpiX && dpiX)
            return dpiX;
        if (m == PdmDpiY && dpiY)
            return dpiY;
        return QtOrvane::metric(m);
    }
};

class tst_QtOrvane : public QObject
{
    Q_OBJECT

private slots:
    void firstDotAtHalfASecond();
    void latePaintAddsOneDotPerFrame();
    void neverAnEleventhDot();
    void clockKeepsItsHighBits();
    void dotsKeepTheirSpacingAllNight();
    void sizeHints_data();
    void sizeHints();
    void projectionOfAnOddWidth();
    void frameShowsDiscsWhereTheFormulaPutsThem_data();
    void frameShowsDiscsWhereTheFormulaPutsThem();
};

void tst_QtOrvane::firstDotAtHalfASecond()
{
    OffscreenContext gl;
    TestOrvane w;
    w.advanceTo(499);
    QCOMPARE(w.dots().size(), 0);
    QCOMPARE(w.now, 499.0);
    w.advanceTo(500);
    QCOMPARE(w.dots().size(), 1);
    // A new dot's cycle starts at the previous frame's time.
    QCOMPARE(w.dots().first()->cycleStart(), 499.0);
}

void tst_QtOrvane::latePaintAddsOneDotPerFrame()
{
    OffscreenContext gl;
    TestOrvane w;
    const QList<qint64> frames{1600, 1625, 1650, 1675, 1999};
    const QList<int> counts{1, 2, 3, 3, 3};
    const QList<double> starts{0.0, 1600.0, 1625.0};
    for (int i = 0; i < frames.size(); ++i) {
        w.advanceTo(frames[i]);
        QCOMPARE(w.dots().size(), counts[i]);
    }
    for (int i = 0; i < starts.size(); ++i)
        QCOMPARE(w.dots().at(i)->cycleStart(), starts[i]);
    w.advanceTo(2000);
    QCOMPARE(w.dots().size(), 4);
}

void tst_QtOrvane::neverAnEleventhDot()
{
    OffscreenContext gl;
    TestOrvane w;
    for (qint64 e = 0; e <= 60000; e += 25)
        w.advanceTo(e);
    QCOMPARE(w.dots().size(), QtOrvane::maxDots);
    QCOMPARE(QtOrvane::dotsDue(4999), 9);
    QCOMPARE(QtOrvane::dotsDue(5000), 10);
    QCOMPARE(QtOrvane::dotsDue(Q_INT64_C(1) << 40), 10);
}

void tst_QtOrvane::clockKeepsItsHighBits()
{
    // Past 2^31 ms (24.9 days) a 32-bit clock would turn negative: dots would stop
    // being added and swing back and forth instead of circling.
    OffscreenContext gl;
    TestOrvane w;
    const qint64 late = (Q_INT64_C(1) << 31) + 100;
    w.advanceTo(late);
    QCOMPARE(w.now, double(late));
    QCOMPARE(w.dots().size(), 1);
    const qint64 later = (Q_INT64_C(1) << 32) + 7;
    w.advanceTo(later);
    QCOMPARE(w.now, double(later));
    QCOMPARE(w.dots().size(), 2);
}

void tst_QtOrvane::dotsKeepTheirSpacingAllNight()
{
    // Twelve hours of frames at uneven intervals, with a few stalls longer than a
    // cycle (a minimised window, a busy machine). With no context current the dots
    // get no buffer objects and draw nothing, but keep their cycles as on screen.
    const double P = QvBall::cycleLength;
    const qint64 twelveHours = Q_INT64_C(12) * 3600 * 1000;
    const qint64 twoHours = Q_INT64_C(2) * 3600 * 1000;
    const QList<qint64> stalls{7900, 10000, 60000, 20 * 60000, 8000};
    QRandomGenerator random(20261217);
    TestOrvane w;
    QList<double> born;
    int stalled = 0;
    for (qint64 e = 0; e < twelveHours;) {
        e += random.bounded(5, 61);
        // One stall every two hours.
        if (stalled < stalls.size() && e >= (stalled + 1) * twoHours)
            e += stalls[stalled++];
        w.advanceTo(e);
        if (w.dots().size() > born.size())
            born.append(w.dots().last()->cycleStart());
        for (const auto &ball : w.dots())
            ball->draw();
    }
    QCOMPARE(stalled, stalls.size());
    QCOMPARE(born.size(), QtOrvane::maxDots);

    // Each dot's cycle still starts at its birth plus whole cycles, and the frame
    // falls inside it; so the dots are as far apart as when they were born.
    for (int i = 0; i < born.size(); ++i) {
        const double start = w.dots().at(i)->cycleStart();
        const double cycles = (start - born[i]) / P;
        QVERIFY2(qAbs(cycles - std::round(cycles)) * P < 1e-3,
                 qPrintable(QStringLiteral("dot %1 is %2 ms out of its phase")
                                .arg(i).arg((cycles - std::round(cycles)) * P)));
        QVERIFY(w.now - start >= 0.0 && w.now - start <= P);
    }
}

void tst_QtOrvane::sizeHints_data()
{
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("preferred");
    QTest::newRow("96") << 96 << 96 << QSize(144, 96) << QSize(288, 192);
    QTest::newRow("97") << 97 << 97 << QSize(145, 97) << QSize(290, 194);
    QTest::newRow("120x72") << 120 << 72 << QSize(180, 72) << QSize(360, 144);
}

void tst_QtOrvane::sizeHints()
{
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(QSize, minimum);
    QFETCH(QSize, preferred);
    TestOrvane w;
    w.dpiX = dpiX;
    w.dpiY = dpiY;
    QCOMPARE(w.minimumSizeHint(), minimum);
    QCOMPARE(w.sizeHint(), preferred);
}

void tst_QtOrvane::projectionOfAnOddWidth()
{
    QtOrvane w;
    w.resize(101, 80);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grabFramebuffer();
    QCOMPARE(w.size(), QSize(101, 80));
    w.makeCurrent();
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // x = +-50.5 and y = +-40 land on the edges; the origin is the centre. GL keeps
    // the matrix in single precision.
    QVERIFY2(qAbs(m[0] * 50.5 - 1.0) < 1e-6, qPrintable(QString::number(m[0])));
    QVERIFY(qAbs(m[5] * 40.0 - 1.0) < 1e-6);
    QVERIFY(qAbs(m[12]) < 1e-12 && qAbs(m[13]) < 1e-12);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    QCOMPARE(m[0], 1.0);
    QCOMPARE(m[12], 0.0);
    w.doneCurrent();
}

void tst_QtOrvane::frameShowsDiscsWhereTheFormulaPutsThem_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("dots");
    QTest::newRow("800x600, one white dot") << QSize(800, 600) << QColor(Qt::white) << 1;
    QTest::newRow("1000x900, four orange dots") << QSize(1000, 900) << QColor(255, 128, 0) << 4;
}

void tst_QtOrvane::frameShowsDiscsWhereTheFormulaPutsThem()
{
    QFETCH(QSize, size);
    QFETCH(QColor, color);
    QFETCH(int, dots);

    QtOrvane w;
    w.color = color;
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(w.dots().size(), dots, 10000);
    const QImage frame = w.grabFramebuffer();
    QCOMPARE(frame.size(), size);

    const double radius = QvBall::radiusFor(size.width(), size.height());
    const double orbit = QvBall::orbitFor(radius);
    QList<QPointF> centres;
    for (const auto &ball : w.dots()) {
        const double theta = qDegreesToRadians(QvBall::angleAt(w.now - ball->cycleStart()));
        // y points up in the scene and down in the image.
        centres.append(QPointF(size.width() / 2.0 + orbit * std::cos(theta),
                               size.height() / 2.0 - orbit * std::sin(theta)));
    }

    // Inside every disc the dot colour; outside all of them black; the rim may blend.
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            double nearest = 1e9;
            for (const QPointF &c : centres)
                nearest = qMin(nearest, std::hypot(p.x() - c.x(), p.y() - c.y()));
            const QRgb pixel = frame.pixel(x, y);
            if (nearest < radius - 1.5) {
                QVERIFY2(qAbs(qRed(pixel) - color.red()) <= 2 && qAbs(qGreen(pixel) - color.green()) <= 2
                             && qAbs(qBlue(pixel) - color.blue()) <= 2,
                         qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(pixel, 0, 16)));
            } else if (nearest > radius + 1.5) {
                QVERIFY2((pixel & 0xffffff) == 0,
                         qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(pixel, 0, 16)));
            }
        }
    }
}

QTEST_MAIN(tst_QtOrvane)
#include "tst_qtorvane.moc"
