#include "e2e/dotpicture.h"
#include "e2e/saverprocess.h"

#include <QtTest>

#include <algorithm>

// The real Orvane.scr /s on an X server with two screens side by side:
// 1280x1024 at (0,0) and 1024x768 at (1280,0).
class tst_TwoScreens : public QObject
{
    Q_OBJECT

private slots:
    void windowOnEachScreen();
    void movesCountPerWindow_data();
    void movesCountPerWindow();
};

static const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};

// The program's two windows, in the order of the screens they cover.
static QList<quint64> byScreen(const QList<quint64> &windows)
{
    QList<quint64> sorted = windows;
    std::sort(sorted.begin(), sorted.end(), [](quint64 a, quint64 b) {
        return SaverProcess::geometry(a).left() < SaverProcess::geometry(b).left();
    });
    return sorted;
}

void tst_TwoScreens::windowOnEachScreen()
{
    SaverProcess saver;
    const QList<quint64> windows = byScreen(saver.startShown({QStringLiteral("/s")}, 2));
    QCOMPARE(windows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(SaverProcess::geometry(windows[i]), screens[i]);
        QVERIFY(SaverProcess::property(windows[i], QStringLiteral("_NET_WM_STATE"))
                    .contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")));
    }

    // Each window animates for its own size: dots round its own centre.
    QTest::qWait(3000);
    const QImage shot = SaverProcess::screenshot().convertToFormat(QImage::Format_RGB32);
    for (const QRect &screen : screens) {
        const QString fault = DotPicture::check(shot, screen, 3);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

void tst_TwoScreens::movesCountPerWindow_data()
{
    QTest::addColumn<int>("last");    // the screen of the twelfth move
    QTest::newRow("first screen") << 0;
    QTest::newRow("second screen") << 1;
}

void tst_TwoScreens::movesCountPerWindow()
{
    QFETCH(int, last);
    SaverProcess saver;
    const QList<quint64> windows = byScreen(saver.startShown({QStringLiteral("/s")}, 2));
    QCOMPARE(windows.size(), 2);

    // Twenty-two moves in all, yet neither window has had its twelfth.
    QVERIFY(saver.moveOver(windows[0], 11));
    QVERIFY(saver.moveOver(windows[1], 11));
    QVERIFY(saver.keepsRunning());

    saver.moveOver(windows[last], 1);
    QVERIFY(SaverProcess::waitUntilHidden(windows, 2000));
    QVERIFY(saver.waitForExit(30000));
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_TwoScreens)
#include "tst_twoscreens.moc"
