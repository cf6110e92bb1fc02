#include "e2e/dotpicture.h"
#include "e2e/saverprocess.h"

#include <QtTest>

// The real Orvane.scr /s on the test's X server (one 1920x1080 screen), driven
// through XTEST as a user would.
class tst_FullScreen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void coversScreenWithoutPointer();
    void endsOn_data();
    void endsOn();
    void drawsDotsOnOrbit();
};

// How soon the windows must go: generous enough for a loaded machine, short enough
// to count as at once for a user. (The process itself may take longer to end in a
// sanitizer build, which checks for leaks on the way out.)
static const int promptly = 2000;

// One user action, as xdotool arguments; "move" moves the pointer to a new place.
using Input = QStringList;
using Inputs = QList<Input>;

static Inputs moves(int count)
{
    Inputs inputs;
    for (int i = 0; i < count; ++i)
        inputs.append({"move"});
    return inputs;
}

// Sends the inputs one by one, each taken in by the program before the next.
static void send(SaverProcess &saver, quint64 window, const Inputs &inputs)
{
    for (const Input &input : inputs) {
        if (input == Input{"move"}) {
            QVERIFY(saver.moveOver(window, 1));
        } else {
            QVERIFY2(SaverProcess::xdotool(input), qPrintable(input.join(QLatin1Char(' '))));
            QVERIFY(saver.waitUntilHandled(window));
        }
    }
}

void tst_FullScreen::cleanup()
{
    // A key left down repeats, and would end the next test's program.
    SaverProcess::xdotool({"keyup", "a", "Escape", "Shift_L", "mouseup", "1", "mouseup", "2",
                           "mouseup", "3"});
}

void tst_FullScreen::coversScreenWithoutPointer()
{
    SaverProcess saver;
    const QList<quint64> windows = saver.startShown({QStringLiteral("/s")});
    QCOMPARE(windows.size(), 1);
    QCOMPARE(SaverProcess::geometry(windows.first()), QRect(0, 0, 1920, 1080));
    QVERIFY(SaverProcess::property(windows.first(), QStringLiteral("_NET_WM_STATE"))
                .contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")));

    // The pointer sits over the window, and its shape there shows nothing.
    const QImage cursor = SaverProcess::cursorImage();
    QVERIFY(!cursor.isNull());
    for (int y = 0; y < cursor.height(); ++y) {
        for (int x = 0; x < cursor.width(); ++x)
            QCOMPARE(qAlpha(cursor.pixel(x, y)), 0);
    }
}

void tst_FullScreen::endsOn_data()
{
    QTest::addColumn<Inputs>("held");       // down before the program starts
    QTest::addColumn<Inputs>("harmless");   // inputs that must end nothing
    QTest::addColumn<Input>("input");       // the one that ends the program

    // Presses only: the program must end before any release arrives.
    QTest::newRow("letter") << Inputs{} << Inputs{} << Input{"keydown", "a"};
    QTest::newRow("Escape") << Inputs{} << Inputs{} << Input{"keydown", "Escape"};
    QTest::newRow("Shift alone") << Inputs{} << Inputs{} << Input{"keydown", "Shift_L"};
    QTest::newRow("left press") << Inputs{} << Inputs{} << Input{"mousedown", "1"};
    QTest::newRow("middle press") << Inputs{} << Inputs{} << Input{"mousedown", "2"};
    QTest::newRow("right press") << Inputs{} << Inputs{} << Input{"mousedown", "3"};

    const Input escape{"keydown", "Escape"};
    QTest::newRow("Space, then Escape") << Inputs{} << Inputs{{"key", "space"}, {"key", "space"}}
                                        << escape;
    // The program sees only the release of what was held when it started.
    QTest::newRow("key release, then Escape") << Inputs{{"keydown", "Shift_L"}}
                                              << Inputs{{"keyup", "Shift_L"}} << escape;
    QTest::newRow("button release, then Escape") << Inputs{{"mousedown", "1"}}
                                                 << Inputs{{"mouseup", "1"}} << escape;
    QTest::newRow("wheel, then Escape") << Inputs{}
                                        << Inputs{{"click", "4"}, {"click", "5"}, {"click", "4"}}
                                        << escape;
    QTest::newRow("eleven moves, then Escape") << Inputs{} << moves(11) << escape;

    QTest::newRow("twelfth move") << Inputs{} << moves(11) << Input{"move"};
    // Space plays the tune but does not start the count again.
    QTest::newRow("twelfth move after Space") << Inputs{} << moves(11) + Inputs{{"key", "space"}}
                                              << Input{"move"};
}

void tst_FullScreen::endsOn()
{
    QFETCH(Inputs, held);
    QFETCH(Inputs, harmless);
    QFETCH(Input, input);
    for (const Input &key : held)
        QVERIFY(SaverProcess::xdotool(key));
    SaverProcess saver;
    const QList<quint64> windows = saver.startShown({QStringLiteral("/s")});
    QCOMPARE(windows.size(), 1);

    send(saver, windows.first(), harmless);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(harmless.isEmpty() || saver.keepsRunning());
    // Up and taking input, so that the time below is the program's answer alone.
    QVERIFY(saver.waitUntilHandled(windows.first()));

    // Not waited for: the program may be gone before it could answer.
    if (input == Input{"move"})
        saver.moveOver(windows.first(), 1);
    else
        QVERIFY(SaverProcess::xdotool(input));
    QVERIFY(SaverProcess::waitUntilHidden(windows, promptly));
    QVERIFY(saver.waitForExit(30000));
    QCOMPARE(saver.exitCode(), 0);
}

void tst_FullScreen::drawsDotsOnOrbit()
{
    SaverProcess saver;
    QCOMPARE(saver.startShown({QStringLiteral("/s")}).size(), 1);
    // Dots join every half second; after three seconds there are several, spread out.
    QTest::qWait(3000);
    const QImage shot = SaverProcess::screenshot().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(1920, 1080));

    const QString fault = DotPicture::check(shot, QRect(0, 0, 1920, 1080), 3);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_GUILESS_MAIN(tst_FullScreen)
#include "tst_fullscreen.moc"
