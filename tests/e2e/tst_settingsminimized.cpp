#include "e2e/dotpicture.h"
#include "e2e/saverprocess.h"

#include <QElapsedTimer>
#include <QtTest>

// The settings dialog minimised for longer than a dot's 7.85 s cycle and restored, as a
// user does it, through a window manager: its preview draws no frame all that time, so
// every dot is more than a cycle behind at the first frame after, and still the ten
// keep apart.
class tst_SettingsMinimized : public QObject
{
    Q_OBJECT

private slots:
    void previewKeepsTenDotsApart();

private:
    static int mostDotsApart(quint64 dialog, int msecs);
};

// The most dots that the dialog's preview shows apart in screenshots taken for up to
// `msecs`; stops at ten. All ten show apart in part of each cycle only: near the top,
// where they move slowly, neighbours overlap.
int tst_SettingsMinimized::mostDotsApart(quint64 dialog, int msecs)
{
    int most = 0;
    for (QDeadlineTimer deadline(msecs); most < 10 && !deadline.hasExpired();) {
        const QImage shot = SaverProcess::screenshot(dialog);
        const QRect preview = DotPicture::blackArea(shot);
        QList<OrbitScan::Spot> spots;
        // A window just restored may show a frame or two of nothing yet.
        most = qMax(most, DotPicture::dotsApart(shot, preview, &spots));
    }
    return most;
}

void tst_SettingsMinimized::previewKeepsTenDotsApart()
{
    SaverProcess saver;
    const QList<quint64> windows = saver.startShown({});
    QCOMPARE(windows.size(), 1);
    const quint64 dialog = windows.first();
    QCOMPARE(SaverProcess::windowName(dialog), QStringLiteral("Settings"));
    // Two cycles: a dot joins every half second, and ten show apart from 5.4 s on.
    QCOMPARE(mostDotsApart(dialog, 20000), 10);

    QVERIFY(SaverProcess::xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"),
                                   QString::number(dialog)}));
    QVERIFY(SaverProcess::property(dialog, QStringLiteral("WM_STATE")).contains(QLatin1String("Iconic")));
    // Unmapped all the while, so no frame is drawn.
    QElapsedTimer minimized;
    minimized.start();
    while (minimized.elapsed() < 10000) {
        QVERIFY2(SaverProcess::waitUntilHidden({dialog}, 100), "the dialog is shown while minimised");
        QTest::qWait(200);
    }

    // As from a task bar: the window manager maps it again and gives it the focus.
    QVERIFY(SaverProcess::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                   QString::number(dialog)}));
    QCOMPARE(saver.waitForWindows(), windows);
    QCOMPARE(mostDotsApart(dialog, 20000), 10);

    SaverProcess::focus(dialog);
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_SettingsMinimized)
#include "tst_settingsminimized.moc"
