#include "e2e/saverprocess.h"

#include <QtTest>

#include <algorithm>

// The real Orvane.scr /s with a PulseAudio null sink to play into: what its
// monitor hears is what a user would hear.
class tst_Tune : public QObject
{
    Q_OBJECT

private slots:
    void spaceStartsTune();
};

static int peak(const QVector<qint16> &samples)
{
    int loudest = 0;
    for (qint16 sample : samples)
        loudest = std::max(loudest, std::abs(int(sample)));
    return loudest;
}

void tst_Tune::spaceStartsTune()
{
    SaverProcess saver;
    const QList<quint64> windows = saver.startShown({QStringLiteral("/s")});
    QCOMPARE(windows.size(), 1);

    // Silent until Space: one and a half seconds of stereo samples, all near zero.
    const QVector<qint16> before = SaverProcess::recordSound(1500);
    QVERIFY2(before.size() > 44100, qPrintable(QString::number(before.size())));
    QVERIFY2(peak(before) < 100, qPrintable(QString::number(peak(before))));

    SaverProcess::key(QStringLiteral("space"));
    QVERIFY(saver.waitUntilHandled(windows.first()));
    // The player needs a moment to load and start; listen in short pieces until
    // something clearly louder than silence comes.
    int loudest = 0;
    for (int piece = 0; piece < 20 && loudest < 2000; ++piece)
        loudest = peak(SaverProcess::recordSound(1000));
    QVERIFY2(loudest >= 2000, qPrintable(QString::number(loudest)));

    QVERIFY(saver.keepsRunning(0));
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(30000));
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_Tune)
#include "tst_tune.moc"
