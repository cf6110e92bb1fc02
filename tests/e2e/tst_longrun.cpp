#include "e2e/orbitscan.h"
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
    void runsFlatAndKeepsCircling();
};

namespace {

// On the test's 1920x1080 screen: dot radius 1080 * 0.01 + 1, orbit 25 dot radii.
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
// about 40 s and 3 min into the run that follows the machine's load, and keeps it.
// One jump of that size between two samples is taken as that block; growth of any
// other shape, like a leak's, still counts in full.
bool isRendererBlock(qint64 jumpKb)
{
    return jumpKb >= 1024 && jumpKb <= 1100;
}

Memory memoryOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return {fieldKb(status, "VmRSS"), fieldKb(status, "RssAnon")};
}

// Ten dots, each on its own and of one dot's size, and no other light on the screen.
bool showsTenDots(const QImage &shot, QList<OrbitScan::Spot> *spots)
{
    *spots = OrbitScan::spots(shot, centre, orbit);
    if (spots->size() != 10)
        return false;
    for (const OrbitScan::Spot &spot : qAsConst(*spots)) {
        if (spot.arc < 1.5 * dotRadius || spot.arc > 2.5 * dotRadius)
            return false;
    }
    const double dotArea = M_PI * dotRadius * dotRadius;
    const int lit = OrbitScan::litPixels(shot);
    return lit > 9.5 * dotArea && lit < 10.5 * dotArea;
}

QImage blackScreen()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void paintDot(QImage *image, double degrees, double distance = orbit)
{
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double a = qDegreesToRadians(degrees);
    painter.drawEllipse(centre + QPointF(std::cos(a), -std::sin(a)) * distance, dotRadius, dotRadius);
}

} // namespace

void tst_LongRun::scansDots_data()
{
    QTest::addColumn<QList<double>>("angles");
    QTest::addColumn<double>("strayAt"); // distance from the centre of one more dot, 0 for none
    QTest::addColumn<int>("spotCount");
    QTest::addColumn<bool>("tenDots");

    const QList<double> ten{1, 20, 40, 75, 110, 150, 200, 250, 300, 340};
    QTest::newRow("ten apart, one across 0 degrees") << ten << 0.0 << 10 << true;
    QTest::newRow("two run together") << QList<double>{0, 3.6, 40, 75, 110, 150, 200, 250, 300, 330}
                                      << 0.0 << 9 << false;
    QTest::newRow("nine") << ten.mid(1) << 0.0 << 9 << false;
    QTest::newRow("light off the orbit") << ten << 150.0 << 10 << false;
}

void tst_LongRun::scansDots()
{
    QFETCH(QList<double>, angles);
    QFETCH(double, strayAt);
    QFETCH(int, spotCount);
    QFETCH(bool, tenDots);

    QImage shot = blackScreen();
    for (double a : angles)
        paintDot(&shot, a);
    if (strayAt > 0)
        paintDot(&shot, 90, strayAt);

    QList<OrbitScan::Spot> spots;
    QCOMPARE(showsTenDots(shot, &spots), tenDots);
    QCOMPARE(spots.size(), spotCount);
    if (tenDots) {
        for (int i = 0; i < angles.size(); ++i)
            QVERIFY2(qAbs(spots[i].angle - angles[i]) < 0.5, qPrintable(QString::number(spots[i].angle)));
    }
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
    QVERIFY2(qAbs(end.rssKb - settled.rssKb - rendererKb) < 1024, "resident memory moved by 1 MB or more");
    QVERIFY2(qAbs(end.anonKb - settled.anonKb - rendererKb) < 1024, "anonymous memory moved by 1 MB or more");
#else
    // AddressSanitizer holds freed blocks in quarantine (up to 256 MB) to catch late
    // uses, so memory grows for reasons of its own there: the normal build judges it.
#endif

    // Dots close to the top of the orbit run together, so ten separate ones show only
    // in part of each 7.85 s cycle: look for two such screenshots a little apart
    // within a dozen cycles (a loaded machine takes seconds a screenshot), with the
    // dots moved between them.
    QList<OrbitScan::Spot> before, after;
    QElapsedTimer sinceBefore;
    bool moved = false;
    QDeadlineTimer deadline(90000);
    while (!moved && !deadline.hasExpired()) {
        QList<OrbitScan::Spot> spots;
        if (!showsTenDots(SaverProcess::screenshot(), &spots))
            continue;
        if (before.isEmpty() || sinceBefore.elapsed() > 5000) {
            before = spots;
            sinceBefore.start();
        } else if (sinceBefore.elapsed() >= 200) {
            after = spots;
            for (int i = 0; i < 10; ++i)
                moved = moved || qAbs(after[i].angle - before[i].angle) > 0.5;
        }
    }
    QVERIFY2(!before.isEmpty(), "never ten separate dots on the orbit");
    QVERIFY2(!after.isEmpty(), "ten separate dots only once");
    QVERIFY2(moved, "the dots stand still");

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
