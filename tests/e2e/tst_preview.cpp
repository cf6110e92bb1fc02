#include "e2e/saverprocess.h"
#include "e2e/xwindow.h"

#include <QtTest>
#include <limits>

// The real Orvane.scr /p HANDLE inside host windows that the test makes itself.
class tst_Preview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void livesInHost();
    void endsWhenHostGoes_data();
    void endsWhenHostGoes();
    void endsWithoutHost_data();
    void endsWithoutHost();

private:
    // A shown window: a handle that names no window must not lead into it either.
    QScopedPointer<XWindow> bystander;
    quint64 destroyedId = 0;
};

namespace {

const QRect outerGeometry(100, 80, 500, 400);
const QRect hostGeometry(40, 30, 240, 180); // inside the outer window
const QRect hostOnScreen = hostGeometry.translated(outerGeometry.topLeft());
const QRgb hostColor = 0x993366;

// Starts the preview in `host` and gives its window once it shows.
quint64 startIn(SaverProcess &saver, const XWindow &host)
{
    if (!saver.start({QStringLiteral("/p"), QString::number(host.id())}))
        return 0;
    const QList<quint64> windows = saver.waitForWindows();
    return windows.size() == 1 ? windows.first() : 0;
}

struct Pixels
{
    int hostColored = 0;
    int lit = 0;
};

Pixels countPixels(const QImage &image)
{
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) & RGB_MASK;
            pixels.hostColored += rgb == hostColor;
            pixels.lit += qGray(rgb) > 128;
        }
    }
    return pixels;
}

} // namespace

void tst_Preview::initTestCase()
{
    QVERIFY(!SaverProcess::programPath().isEmpty());
    bystander.reset(new XWindow(QRect(700, 100, 300, 200)));
    XWindow gone(QRect(0, 0, 50, 50));
    destroyedId = gone.id();
}

void tst_Preview::livesInHost()
{
    XWindow outer(outerGeometry);
    XWindow host(hostGeometry, outer.id(), hostColor);
    SaverProcess saver;
    const quint64 preview = startIn(saver, host);
    QVERIFY(preview);
    QCOMPARE(SaverProcess::parentWindow(preview), host.id());
    QCOMPARE(SaverProcess::geometry(preview), hostOnScreen);

    // Dots on black over the whole client area, moving and growing in number.
    QTest::qWait(1200);
    const QImage first = SaverProcess::screenshot().copy(hostOnScreen);
    QTest::qWait(1000);
    const QImage second = SaverProcess::screenshot().copy(hostOnScreen);
    const Pixels before = countPixels(first);
    const Pixels after = countPixels(second);
    QCOMPARE(before.hostColored, 0);
    QCOMPARE(after.hostColored, 0);
    QVERIFY2(before.lit > 0, "no dot drawn");
    QVERIFY2(after.lit > before.lit, "no dot added");
    QVERIFY(first != second);

    // The preview takes no input: nothing a user does over it ends it.
    for (int i = 0; i < 15; ++i) {
        SaverProcess::moveMouse(hostOnScreen.x() + 10 + 12 * i, hostOnScreen.y() + 20 + 8 * i);
        QTest::qWait(40);
    }
    SaverProcess::click(1);
    SaverProcess::click(3);
    SaverProcess::focus(preview);
    SaverProcess::key(QStringLiteral("Escape"));
    SaverProcess::key(QStringLiteral("space"));
    SaverProcess::key(QStringLiteral("a"));
    QTest::qWait(300);
    QVERIFY(saver.isRunning());
    QCOMPARE(SaverProcess::parentWindow(preview), host.id());

    host.destroy();
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
}

enum class HostEnd { HideHost, HideOuter, DestroyHost };
Q_DECLARE_METATYPE(HostEnd)

void tst_Preview::endsWhenHostGoes_data()
{
    QTest::addColumn<HostEnd>("end");
    QTest::newRow("host hidden") << HostEnd::HideHost;
    QTest::newRow("window around the host hidden") << HostEnd::HideOuter;
    QTest::newRow("host destroyed") << HostEnd::DestroyHost;
}

void tst_Preview::endsWhenHostGoes()
{
    QFETCH(HostEnd, end);
    // The 25 ms timer looks at the host too, not only the one-second one. A loaded
    // machine can slow one exit down, so the fastest of three runs must be quick;
    // checking only once a second would make all three slow.
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's leak check at exit takes a time of its own.
    const qint64 limit = 400;
#else
    const qint64 limit = 200;
#endif
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3 && fastest >= limit; ++attempt) {
        XWindow outer(outerGeometry);
        XWindow host(hostGeometry, outer.id());
        SaverProcess saver;
        QVERIFY(startIn(saver, host));
        QTest::qWait(300);
        QVERIFY(saver.isRunning());

        switch (end) {
        case HostEnd::HideHost:
            host.unmap();
            break;
        case HostEnd::HideOuter:
            outer.unmap();
            break;
        case HostEnd::DestroyHost:
            host.destroy();
            break;
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(saver.waitForExit(5000));
        fastest = qMin(fastest, clock.elapsed());
        QCOMPARE(saver.exitCode(), 0);
    }
    QVERIFY2(fastest < limit, qPrintable(QString::number(fastest) + " ms"));
}

void tst_Preview::endsWithoutHost_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString p = QStringLiteral("/p");
    const quint64 shown = bystander->id();
    QTest::newRow("no handle") << QStringList{p};
    QTest::newRow("empty") << QStringList{p, QString()};
    QTest::newRow("zero") << QStringList{p, QStringLiteral("0")};
    QTest::newRow("hexadecimal") << QStringList{p, QStringLiteral("0x") + QString::number(shown, 16)};
    QTest::newRow("letters") << QStringList{p, QStringLiteral("abc")};
    QTest::newRow("trailing letters") << QStringList{p, QString::number(shown) + QStringLiteral("x")};
    QTest::newRow("beyond 64 bits") << QStringList{p, QStringLiteral("99999999999999999999")};
    // Its low 32 bits name a shown window, but X window ids have no more bits.
    QTest::newRow("beyond 32 bits") << QStringList{p, QString::number(shown + (quint64(1) << 32))};
    QTest::newRow("destroyed window") << QStringList{p, QString::number(destroyedId)};
}

void tst_Preview::endsWithoutHost()
{
    QFETCH(QStringList, arguments);
    SaverProcess saver;
    QVERIFY(saver.start(arguments));
    QVERIFY(saver.waitForExit(3000));
    QCOMPARE(saver.exitCode(), 0);
    const QByteArray output = saver.output();
    QVERIFY2(!output.contains("XCB error") && !output.contains("X Error"), output.constData());
}

QTEST_GUILESS_MAIN(tst_Preview)
#include "tst_preview.moc"
