#include "e2e/dotpicture.h"
#include "e2e/saverprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

// Orvane.scr /s left running for ten minutes (ORVANE_LONGRUN_SECONDS shortens it
// for a trial): its memory stays flat after the first minute, and its ten dots
// still circle on their orbit at the end.
class tst_LongRun : public QObject
{
    Q_OBJECT

private slots:
    void scansDots_data();
    void scansDots();
    void judgesGrowth_data();
    void judgesGrowth();
    void runsFlatAndKeepsCircling();
};

namespace {

// On the test's 1920x1080 screen: dot radius 1080 * 0.01 + 1, orbit 25 dot radii.
const QRect screen(0, 0, 1920, 1080);
const QPointF centre(960, 540);
constexpr double dotRadius = 11.8;
constexpr double orbit = 25 * dotRadius;

int runSeconds()
{
    return qEnvironmentVariableIsSet("ORVANE_LONGRUN_SECONDS")
        ? qEnvironmentVariableIntValue("ORVANE_LONGRUN_SECONDS") : 600;
}

// Resident memory, and its anonymous part (heap, stacks, driver buffers): unlike the
// private/shared split, neither moves when other processes map the same libraries.
struct Memory
{
    qint64 rssKb = -1;
    qint64 anonKb = -1;
};

qint64 fieldKb(const QByteArray &text, const char *name)
{
    const QRegularExpression re(QLatin1String("(?m)^") + QLatin1String(name) + QLatin1String(":\\s*(\\d+) kB"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// Mesa's software renderer, the stand-in for a graphics card here, allocates one more
// block of its own (1 MiB, page-aligned) while drawing, once, at a moment between
// about 40 s and 3 min into the run that follows the machine's load, and mostly keeps it.
// One jump of that size between two samples is taken as that block; growth of any
// other shape, like a leak's, still counts in full.
bool isRendererBlock(qint64 jumpKb)
{
    return jumpKb >= 1024 && jumpKb <= 1100;
}

// Flat means within 1 MB of where the run settled, or of that plus the renderer's
// block; the block is sometimes given back again before the run ends.
bool isFlat(qint64 growthKb, qint64 rendererKb)
{
    return qAbs(growthKb) < 1024 || (rendererKb > 0 && qAbs(growthKb - rendererKb) < 1024);
}

Memory memoryOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return {fieldKb(status, "VmRSS"), fieldKb(status, "RssAnon")};
}

// Whether any dot has moved between two screenshots.
bool movedApart(const QList<OrbitScan::Spot> &a, const QList<OrbitScan::Spot> &b)
{
    if (a.size() != b.size())
        return true;
    for (int i = 0; i < a.size(); ++i) {
        if (qAbs(a[i].angle - b[i].angle) > 0.5)
            return true;
    }
    return false;
}

QImage blackScreen()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void paintDot(QImage *image, double degrees, double distance = orbit, double radius = dotRadius)
{
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double a = qDegreesToRadians(degrees);
    painter.drawEllipse(centre + QPointF(std::cos(a), -std::sin(a)) * distance, radius, radius);
}

} // namespace

void tst_LongRun::scansDots_data()
{
    QTest::addColumn<QList<double>>("angles");
    QTest::addColumn<double>("extraRadius"); // one more light, centred above the centre
    QTest::addColumn<double>("extraDistance");
    QTest::addColumn<int>("stretches");

    const QList<double> ten{1, 20, 40, 75, 110, 150, 200, 250, 300, 340};
    QTest::newRow("ten apart, one across 0 degrees") << ten << 0.0 << 0.0 << 10;
    QTest::newRow("two run together") << QList<double>{0, 3.6, 40, 75, 110, 150, 200, 250, 300, 330}
                                      << 0.0 << 0.0 << 9;
    // Two dots so many radii apart: one stretch while they overlap, however little,
    // though they then light less than one dot and a band as wide as a dot.
    for (double apart : {0.3, 1.5, 1.7, 1.9, 2.5}) {
        const double degrees = qRadiansToDegrees(2 * std::asin(apart * dotRadius / (2 * orbit)));
        QTest::addRow("two dots %.1f radii apart", apart)
            << QList<double>{270, 270 + degrees} << 0.0 << 0.0 << (apart < 2 ? 1 : 2);
    }
    QTest::newRow("ten in one place") << QVector<double>(10, 200.0).toList() << 0.0 << 0.0 << 1;
    QTest::newRow("a dot off the orbit") << ten << dotRadius << 150.0 << -1;
    QTest::newRow("a speck on the orbit") << ten << 2.0 << orbit << -1;
    QTest::newRow("a speck beside the orbit") << ten << 2.0 << orbit + dotRadius - 2.0 << -1;
}

void tst_LongRun::scansDots()
{
    QFETCH(QList<double>, angles);
    QFETCH(double, extraRadius);
    QFETCH(double, extraDistance);
    QFETCH(int, stretches);

    QImage shot = blackScreen();
    for (double a : angles)
        paintDot(&shot, a);
    if (extraRadius > 0)
        paintDot(&shot, 90, extraDistance, extraRadius);

    QList<OrbitScan::Spot> spots;
    QCOMPARE(DotPicture::dotsApart(shot, screen, &spots), stretches);
    if (stretches == angles.size()) {
        for (int i = 0; i < angles.size(); ++i)
            QVERIFY2(qAbs(spots[i].angle - angles[i]) < 0.5, qPrintable(QString::number(spots[i].angle)));
    }
}

void tst_LongRun::judgesGrowth_data()
{
    QTest::addColumn<qint64>("growthKb");
    QTest::addColumn<qint64>("rendererKb");
    QTest::addColumn<bool>("flat");

    QTest::newRow("flat") << qint64(300) << qint64(0) << true;
    QTest::newRow("renderer block kept") << qint64(1028 + 200) << qint64(1028) << true;
    QTest::newRow("renderer block given back") << qint64(0) << qint64(1028) << true;
    QTest::newRow("a leak") << qint64(3000) << qint64(0) << false;
    QTest::newRow("a leak besides the block") << qint64(1028 + 3000) << qint64(1028) << false;
    QTest::newRow("a megabyte gone") << qint64(-1100) << qint64(0) << false;
}

void tst_LongRun::judgesGrowth()
{
    QFETCH(qint64, growthKb);
    QFETCH(qint64, rendererKb);
    QFETCH(bool, flat);
    QCOMPARE(isFlat(growthKb, rendererKb), flat);
}

void tst_LongRun::runsFlatAndKeepsCircling()
{
    const int seconds = runSeconds();
    // The first minute holds the start-up; a short trial takes its first half instead.
    const int settledAt = qMin(60, seconds / 2);

    SaverProcess saver;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(saver.start({QStringLiteral("/s")}));
    QCOMPARE(saver.waitForWindows().size(), 1);

    Memory settled, last;
    qint64 rendererKb = 0;
    for (int minute = 1; clock.elapsed() < seconds * 1000LL; QThread::msleep(500)) {
        QVERIFY2(saver.isRunning(), saver.output().constData());
        const Memory m = memoryOf(saver.pid());
        QVERIFY(m.rssKb > 0 && m.anonKb > 0);
        if (settled.rssKb < 0 && clock.elapsed() >= settledAt * 1000LL)
            settled = m;
        else if (settled.rssKb >= 0 && rendererKb == 0 && isRendererBlock(m.anonKb - last.anonKb))
            rendererKb = m.anonKb - last.anonKb;
        last = m;
        if (clock.elapsed() >= minute * 60000LL)
            qInfo("%d min: VmRSS %lld kB, RssAnon %lld kB", minute++, m.rssKb, m.anonKb);
    }
    const Memory end = memoryOf(saver.pid());
    qInfo("after %d s: VmRSS %lld kB, RssAnon %lld kB; at the end %+lld and %+lld kB, "
          "of which %lld kB in one jump", settledAt, settled.rssKb, settled.anonKb,
          end.rssKb - settled.rssKb, end.anonKb - settled.anonKb, rendererKb);
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(isFlat(end.rssKb - settled.rssKb, rendererKb), "resident memory moved by 1 MB or more");
    QVERIFY2(isFlat(end.anonKb - settled.anonKb, rendererKb), "anonymous memory moved by 1 MB or more");
#else
    // AddressSanitizer holds freed blocks in quarantine (up to 256 MB) to catch late
    // uses, so memory grows for reasons of its own there: the normal build judges it.
#endif

    // The picture, within a dozen 7.85 s cycles (a loaded machine takes seconds a
    // screenshot): two screenshots a little apart that show only dots on the orbit, at
    // different places, and ten dots apart in one of them. Dots near the top run
    // together, so all ten show apart only in part of each cycle.
    QList<OrbitScan::Spot> before, after;
    QElapsedTimer sinceBefore;
    int mostApart = 0;
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired() && (after.isEmpty() || mostApart < 10)) {
        QList<OrbitScan::Spot> spots;
        const int stretches = DotPicture::dotsApart(SaverProcess::screenshot(), screen, &spots);
        QVERIFY2(stretches > 0, "light on the screen that is no dot on the orbit");
        mostApart = qMax(mostApart, stretches);
        if (before.isEmpty() || sinceBefore.elapsed() > 5000) {
            before = spots;
            sinceBefore.start();
        } else if (sinceBefore.elapsed() >= 200 && after.isEmpty() && movedApart(before, spots)) {
            after = spots;
        }
    }
    QVERIFY2(!after.isEmpty(), "the dots stand still");
    QVERIFY2(mostApart == 10, qPrintable(QStringLiteral("at most %1 dots seen apart").arg(mostApart)));

    QVERIFY(saver.isRunning());
    SaverProcess::focus(saver.waitForWindows().first());
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    // Qt Test stops any test function after five minutes unless told otherwise.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((runSeconds() + 180) * 1000));
    QCoreApplication app(argc, argv);
    tst_LongRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_longrun.moc"
