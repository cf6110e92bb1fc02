/*
 * Runs the real program full screen with green saved in its settings file, then counts pure green
 * pixels and pixels of any other colour in a whole-screen screenshot. It then closes the program
 * with Escape and checks that it exited with code 0 and left the file byte for byte.
 */
#include "e2e/saverprocess.h"

#include <QtTest>

// The real program with an Orvane.ini beside it.
class tst_ColorFile : public QObject
{
    Q_OBJECT

private slots:
    void fullScreenDrawsTheSavedColor();
};

void tst_ColorFile::fullScreenDrawsTheSavedColor()
{
    SaverProcess saver;
    const QByteArray ini("[General]\nColor=#00ff00\n");
    saver.writeIni(ini);
    QVERIFY(saver.start({QStringLiteral("/s")}));
    const QList<quint64> windows = saver.waitForWindows();
    QVERIFY(!windows.isEmpty());
    // Waited for by the clock, so a slow start can leave fewer dots.
    QTest::qWait(2200); // four dots by now

    const QImage shot = SaverProcess::screenshot();
    int green = 0;
    int other = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // Dark or dim pixels, with red and blue at most 30, count in neither total, so black
            // and the darker edges of dots pass.
            if (qGreen(p) > 200 && qRed(p) < 30 && qBlue(p) < 30)
                ++green;
            else if (qRed(p) > 30 || qBlue(p) > 30)
                ++other;
        }
    }
    // A disc of radius 11.8 covers about 430 pixels.
    QVERIFY2(green > 3 * 300, qPrintable(QString::number(green)));
    QCOMPARE(other, 0);

    // Focuses the window first, so the Escape key reaches it.
    SaverProcess::focus(windows.first());
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
    // Full screen must not rewrite the file, even with the same colour.
    QCOMPARE(saver.readIni(), ini);
}

QTEST_GUILESS_MAIN(tst_ColorFile)
#include "tst_colorfile.moc"
