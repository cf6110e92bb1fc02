/*
 * Tests the ball animation's arithmetic and drawing: dot radius and orbit from the widget size,
 * the angle over one cycle, the dot's clockwise speed, the dot's triangle-fan geometry and where
 * the current cycle starts as time passes. The static functions are checked on their own. The
 * drawing tests build a QvBall on a QtOrvane whose now member supplies the time, with an
 * OffscreenContext in scope. init sets the cycle start and radius, draw moves the cycle on, and
 * resize recomputes the radius.
 */
#include "animation/qtorvane.h"
#include "animation/qvball.h"
#include "unit/offscreencontext.h"

#include <QOpenGLFramebufferObject>
#include <QtTest>
#include <cmath>

class tst_QvBall : public QObject
{
    Q_OBJECT

private slots:
    void radiusAndOrbit_data();
    void radiusAndOrbit();
    void angle_data();
    void angle();
    void clockwiseAndFastestAtTheBottom();
    void fanGeometry();
    void cycleStart_data();
    void cycleStart();
    void cycleRestartsOnTheFirstFramePastTheCycle();
    void resizeKeepsTheCycle();
    void dotWithoutBuffersDrawsNothing();
};

void tst_QvBall::radiusAndOrbit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("orbit");
    // The rows fit radius = 1 + min(width, height) / 100 and orbit = 25 × radius: 800 by 600 gives
    // 1 + 6 = 7 and 175, and a zero side still gives radius 1.
    QTest::newRow("800x600") << 800 << 600 << 7.0 << 175.0;
    QTest::newRow("1920x1080") << 1920 << 1080 << 11.8 << 295.0;
    QTest::newRow("square") << 500 << 500 << 6.0 << 150.0;
    QTest::newRow("portrait") << 300 << 900 << 4.0 << 100.0;
    QTest::newRow("width 0") << 0 << 600 << 1.0 << 25.0;
    QTest::newRow("height 0") << 600 << 0 << 1.0 << 25.0;
}

void tst_QvBall::radiusAndOrbit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, radius);
    QFETCH(double, orbit);
    QCOMPARE(QvBall::radiusFor(width, height), radius);
    QCOMPARE(QvBall::orbitFor(QvBall::radiusFor(width, height)), orbit);
}

void tst_QvBall::angle_data()
{
    // The angle falls by 360 degrees over a cycle: 450 at the start, 270 at half-time, 90 at the
    // end. It is the same for −t as for t.
    const double P = QvBall::cycleLength;
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("degrees");
    QTest::newRow("start: straight up") << 0.0 << 450.0;
    QTest::newRow("quarter: 52.7 degrees on") << P / 4 << 397.279;
    QTest::newRow("half: straight down") << P / 2 << 270.0;
    QTest::newRow("end: up again") << P << 90.0;
    QTest::newRow("negative t mirrors") << -P / 4 << 397.279;
}

void tst_QvBall::angle()
{
    QFETCH(double, t);
    QFETCH(double, degrees);
    // The tolerance is a thousandth of a degree, and the failure message prints the actual angle.
    QVERIFY2(qAbs(QvBall::angleAt(t) - degrees) < 0.001, qPrintable(QString::number(QvBall::angleAt(t))));
}

void tst_QvBall::clockwiseAndFastestAtTheBottom()
{
    const double P = QvBall::cycleLength;
    // Degrees per second, measured over one millisecond.
    auto speed = [](double t) { return (QvBall::angleAt(t) - QvBall::angleAt(t + 1.0)) * 1000.0; };
    // A falling angle gives a positive speed, that is, clockwise. Speed peaks at 72 degrees per
    // second at half-cycle, the bottom, and is near 0 just after the start, the top.
    QVERIFY(qAbs(speed(P / 2) - 72.0) < 0.01);
    QVERIFY(speed(1.0) > 0.0 && speed(1.0) < 0.1);
    // Sampled every 50 ms, the speed stays positive and never exceeds the bottom's 72.
    for (double t = 0.0; t < P - 1.0; t += 50.0)
        QVERIFY2(speed(t) > 0.0 && speed(t) <= 72.0 + 1e-9, qPrintable(QString::number(t)));
}

void tst_QvBall::fanGeometry()
{
    // A radius of 7 and vertexCount vertices; 50 doubles means 25 points of x and y.
    const QVector<double> v = QvBall::fanVertices(7.0, QvBall::vertexCount);
    QCOMPARE(v.size(), 50);
    // Point 0 is the fan's centre at the origin, and point 1 is the rim at angle 0, (7, 0).
    QCOMPARE(v[0], 0.0);
    QCOMPARE(v[1], 0.0);
    QCOMPARE(v[2], 7.0);
    QCOMPARE(v[3], 0.0);
    // Rim point k sits at (k − 1)/23 of a full turn, so points 1 to 24 run from angle 0 to a full
    // turn.
    for (int k = 1; k < QvBall::vertexCount; ++k) {
        const double a = (k - 1) * QvBall::fullTurn / 23;
        QVERIFY(qAbs(v[2 * k] - std::cos(a) * 7.0) < 1e-12);
        QVERIFY(qAbs(v[2 * k + 1] - std::sin(a) * 7.0) < 1e-12);
    }
    // The last rim point closes the fan: computed at a full turn, it meets the first.
    QVERIFY(qAbs(v[48] - v[2]) < 1e-12 && qAbs(v[49] - v[3]) < 1e-12);

    // Indices 0 to 24 in order: the centre first, then each rim point, as a triangle fan draws
    // them.
    const QVector<quint32> i = QvBall::fanIndices(QvBall::vertexCount);
    QCOMPARE(i.size(), 25);
    for (int k = 0; k < i.size(); ++k)
        QCOMPARE(i[k], quint32(k));
}

void tst_QvBall::cycleStart_data()
{
    const double P = QvBall::cycleLength;
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("expected");
    // The rows fit this rule: the start stays while now − start ≤ cycleLength, and otherwise moves
    // on by ceil((now − start) / cycleLength) − 1 whole cycles. So 7853 ms keeps 100, exactly one
    // cycle keeps 0, 7854 ms moves on one cycle, and an hour moves on 458.
    QTest::newRow("within the cycle") << 100.0 << 100.0 + 7853.0 << 100.0;
    QTest::newRow("exactly one cycle") << 0.0 << P << 0.0;
    QTest::newRow("first frame past") << 100.0 << 100.0 + 7854.0 << 100.0 + P;
    QTest::newRow("exactly two cycles") << 0.0 << 2 * P << P;
    QTest::newRow("three cycles and a second late") << 40.0 << 40.0 + 3 * P + 1000.0 << 40.0 + 3 * P;
    QTest::newRow("an hour late") << 0.0 << 3600000.0 << 458 * P;
    // A clock earlier than the start changes nothing.
    QTest::newRow("clock behind the start") << 500.0 << 100.0 << 500.0;
}

void tst_QvBall::cycleStart()
{
    QFETCH(double, start);
    QFETCH(double, now);
    QFETCH(double, expected);
    const double got = QvBall::cycleStartAt(start, now);
    QVERIFY2(qAbs(got - expected) < 1e-6, qPrintable(QString::number(got, 'f', 6)));
}

void tst_QvBall::cycleRestartsOnTheFirstFramePastTheCycle()
{
    const double P = QvBall::cycleLength;
    // Stays in scope for the whole test while init and draw run.
    OffscreenContext gl;
    QtOrvane owner;
    owner.resize(800, 600);
    // now is the time the ball reads, and 100 becomes the cycle start at init.
    owner.now = 100.0;
    QvBall ball(&owner);
    ball.init();
    QCOMPARE(ball.cycleStart(), 100.0);
    // 7 for 800 by 600, as in radiusAndOrbit.
    QCOMPARE(ball.dotRadius(), 7.0);

    owner.now = 100.0 + 7853.0;
    // 7853 ms in is still within the first cycle.
    ball.draw();
    QCOMPARE(ball.cycleStart(), 100.0);
    // The new cycle starts where the old one ended, not at the frame's time, so
    // what the frame ran past the end is kept.
    owner.now = 100.0 + 7854.0;
    ball.draw();
    QCOMPARE(ball.cycleStart(), 100.0 + P);

    // A frame long overdue skips the cycles missed: the dot stays in its phase.
    owner.now = 100.0 + 4 * P + 1000.0;
    ball.draw();
    QVERIFY(qAbs(ball.cycleStart() - (100.0 + 4 * P)) < 1e-6);
}

void tst_QvBall::resizeKeepsTheCycle()
{
    OffscreenContext gl;
    QtOrvane owner;
    owner.resize(800, 600);
    owner.now = 40.0;
    QvBall ball(&owner);
    ball.init();
    owner.resize(1920, 1080);
    // The radius follows the new size, 11.8 for 1920 by 1080, while the cycle start stays at 40.
    ball.resize();
    QCOMPARE(ball.dotRadius(), 11.8);
    QCOMPARE(ball.cycleStart(), 40.0);
}

void tst_QvBall::dotWithoutBuffersDrawsNothing()
{
    QtOrvane owner;
    owner.resize(800, 600);
    QvBall ball(&owner);
    // No context current: the buffer objects cannot be made.
    ball.init();
    OffscreenContext gl;
    QOpenGLFramebufferObject fbo(64, 64);
    fbo.bind();
    auto *f = QOpenGLContext::currentContext()->functions();
    // A black 64 by 64 framebuffer with white as the drawing colour, so any pixel the ball drew
    // would show a non-zero grey.
    f->glClear(GL_COLOR_BUFFER_BIT);
    glColor3d(1.0, 1.0, 1.0);
    // With no buffer bound, a draw call would read vertices from address 0.
    ball.draw();
    // glFinish makes the draw complete before the image is read back.
    f->glFinish();
    const QImage image = fbo.toImage();
    // Every pixel must still be black.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qGray(image.pixel(x, y)), 0);
}

QTEST_MAIN(tst_QvBall)
#include "tst_qvball.moc"
