#include "e2e/saverprocess.h"
#include "e2e/soundrecorder.h"

#include <QtTest>

// The real Orvane.scr /s with a PulseAudio null sink to play into: what its
// monitor hears is what a user would hear.
class tst_Tune : public QObject
{
    Q_OBJECT

private slots:
    void spaceStartsTune_data();
    void spaceStartsTune();
};

// Seconds from Space to the first note. Space loads the tune afresh before it first
// plays, and the GUI thread hands the tune to GStreamer piece by piece between frames,
// some twenty pieces before the first note. With frames drawn on a graphics card that
// takes a tenth of a second or so; drawn in software, as here, each frame takes the
// thread milliseconds even on this small screen, and tens at 1920x1080, so a loaded
// machine is given two seconds. Without the fresh load the tune started as long after
// Space as the saver had run before it: after 30 s, no note within these bounds.
#ifndef __SANITIZE_ADDRESS__
static constexpr double maxDelay = 2.0;
#else
// AddressSanitizer slows every allocation in the process, GStreamer's too: the tear-down
// and fresh load take about twice as long there.
static constexpr double maxDelay = 4.0;
#endif

void tst_Tune::spaceStartsTune_data()
{
    QTest::addColumn<int>("runFor"); // seconds of recorded silence before Space

    QTest::newRow("Space soon after the start") << 2;
    // Someone who comes back to a saver has mostly left it running for minutes.
    QTest::newRow("Space after 30 s") << 30;
}

void tst_Tune::spaceStartsTune()
{
    QFETCH(int, runFor);
    SaverProcess saver;
    SoundRecorder recorder;
    const QList<quint64> windows = saver.startShown({QStringLiteral("/s")});
    QCOMPARE(windows.size(), 1);
    QVERIFY(saver.waitUntilHandled(windows.first()));

    // Silent until Space.
    const qint64 wanted = qint64(runFor) * SoundRecorder::rate;
    QVERIFY2(recorder.waitForFrames(wanted) >= wanted, "the recording did not run");
    const qint64 space = recorder.frames();
    QVERIFY2(recorder.peak(0, space) < 100, qPrintable(QString::number(recorder.peak(0, space))));

    SaverProcess::key(QStringLiteral("space"));
    QVERIFY(saver.waitUntilHandled(windows.first()));
    const qint64 sound = recorder.firstLoudFrame(space, int(maxDelay * 1000) + 5000);
    QVERIFY2(sound >= 0, "no sound after Space");
    const double delay = double(sound - space) / SoundRecorder::rate;
    qInfo("sound %.2f s after Space", delay);
    QVERIFY2(delay <= maxDelay, qPrintable(QString::number(delay)));

    QVERIFY(saver.keepsRunning(0));
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(30000));
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_Tune)
#include "tst_tune.moc"
