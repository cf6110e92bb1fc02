#include "e2e/saverprocess.h"

#include <QtTest>

// The real Orvane.scr /s on the test's X server, driven through XTEST.
class tst_FullScreen : public QObject
{
    Q_OBJECT

private slots:
    void endsOnEscape();
};

void tst_FullScreen::endsOnEscape()
{
    SaverProcess saver;
    QVERIFY(saver.start({QStringLiteral("/s")}));
    const QList<quint64> windows = saver.waitForWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(SaverProcess::geometry(windows.first()), QRect(0, 0, 1920, 1080));
    SaverProcess::focus(windows.first());
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_FullScreen)
#include "tst_fullscreen.moc"
