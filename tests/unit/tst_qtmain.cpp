/*
 * Tests QtMain, the full-screen window, inside the application's own event loop. Each input_data
 * row pairs an input sent to a shown window with whether it should end the loop. quitsOn queues
 * that input and runs exec() with a 300 ms fallback. Other tests check that move counts are kept
 * per window. They also check that openOnScreens makes one window per screen, with a blank cursor,
 * strong focus, mouse tracking and a stopped tune player, and that an empty screen list opens
 * nothing.
 */
#include "windows/qtmain.h"

#include <QMediaPlayer>
#include <QScreen>
#include <QtTest>

// Sends input to full-screen windows inside the application's event loop and tells
// whether the program asked it to quit (code 0) before the fallback timer (code 1).
class tst_QtMain : public QObject
{
    Q_OBJECT

private slots:
    void input_data();
    void input();
    void movesCountPerWindow();
    void windowPerScreen();
    void noScreenNoWindow();

private:
    static bool quitsOn(const std::function<void()> &input);
};

bool tst_QtMain::quitsOn(const std::function<void()> &input)
{
    // Queued with no delay, so the input is sent only once exec() below is running and can receive
    // a quit request.
    QTimer::singleShot(0, input);
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Whichever comes first, a quit from the window or this timeout, decides what exec() returns.
    fallback.start(300);
    return QCoreApplication::exec() == 0;
}

using Input = std::function<void(QtMain *)>;
// Registers the std::function type so a QTest data column can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(Input)

static void moves(QtMain *w, int count)
{
    for (int i = 0; i < count; ++i) {
        // Each move lands on a new point: (10,20), (17,23), (24,26) and so on.
        const QPoint at(10 + 7 * i, 20 + 3 * i);
        QMouseEvent event(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    }
}

// One key event as it stands, with no separate presses of its modifier keys.
static void key(QtMain *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(w, &event);
}

static void wheel(QtMain *w, int delta)
{
    // A vertical step of 120, sent with no buttons, no modifiers and no scroll phase.
    QWheelEvent event(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &event);
}

void tst_QtMain::input_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<bool>("quits");

    QTest::newRow("letter") << Input([](QtMain *w) { key(w, Qt::Key_A); }) << true;
    QTest::newRow("Escape") << Input([](QtMain *w) { key(w, Qt::Key_Escape); }) << true;
    QTest::newRow("Enter") << Input([](QtMain *w) { key(w, Qt::Key_Return); }) << true;
    // A modifier key pressed on its own quits, unlike Space.
    QTest::newRow("Shift alone") << Input([](QtMain *w) { key(w, Qt::Key_Shift, Qt::ShiftModifier); }) << true;
    QTest::newRow("Ctrl alone") << Input([](QtMain *w) { key(w, Qt::Key_Control, Qt::ControlModifier); }) << true;
    QTest::newRow("Alt alone") << Input([](QtMain *w) { key(w, Qt::Key_Alt, Qt::AltModifier); }) << true;
    // Space never quits, whether alone, with Shift, or auto-repeated.
    QTest::newRow("Space") << Input([](QtMain *w) { key(w, Qt::Key_Space); }) << false;
    QTest::newRow("Shift+Space") << Input([](QtMain *w) { key(w, Qt::Key_Space, Qt::ShiftModifier); }) << false;
    QTest::newRow("auto-repeated Space") << Input([](QtMain *w) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QCoreApplication::sendEvent(w, &event);
    }) << false;
    // Releases never quit; only presses do.
    QTest::newRow("key release") << Input([](QtMain *w) { QTest::keyRelease(w, Qt::Key_A); }) << false;
    QTest::newRow("left press") << Input([](QtMain *w) { QTest::mousePress(w, Qt::LeftButton); }) << true;
    QTest::newRow("right press") << Input([](QtMain *w) { QTest::mousePress(w, Qt::RightButton); }) << true;
    QTest::newRow("middle press") << Input([](QtMain *w) { QTest::mousePress(w, Qt::MiddleButton); }) << true;
    QTest::newRow("double click") << Input([](QtMain *w) { QTest::mouseDClick(w, Qt::LeftButton); }) << true;
    QTest::newRow("button release") << Input([](QtMain *w) { QTest::mouseRelease(w, Qt::LeftButton); }) << false;
    // One step each way; the wheel never quits.
    QTest::newRow("wheel") << Input([](QtMain *w) { wheel(w, 120); wheel(w, -120); }) << false;
    // Eleven moves are allowed; the twelfth quits.
    QTest::newRow("eleven moves") << Input([](QtMain *w) { moves(w, 11); }) << false;
    QTest::newRow("twelve moves") << Input([](QtMain *w) { moves(w, 12); }) << true;
    // A Space between moves does not reset the count, so the twelfth move still quits.
    QTest::newRow("eleven moves, Space, one move") << Input([](QtMain *w) {
        moves(w, 11);
        key(w, Qt::Key_Space);
        moves(w, 1);
    }) << true;
}

void tst_QtMain::input()
{
    QFETCH(Input, input);
    QFETCH(bool, quits);
    QtMain w;
    // A plain shown window, not a full-screen one, is enough to handle input.
    w.resize(320, 240);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(quitsOn([&] { input(&w); }), quits);
}

void tst_QtMain::movesCountPerWindow()
{
    QtMain first;
    QtMain second;
    for (QtMain *w : {&first, &second}) {
        w->resize(200, 200);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Eleven moves on each window make twenty-two in all, yet neither window has reached twelve,
    // so the count is per window.
    QVERIFY(!quitsOn([&] { moves(&first, 11); moves(&second, 11); }));
    QVERIFY(quitsOn([&] { moves(&second, 1); }));
}

void tst_QtMain::windowPerScreen()
{
    auto windows = QtMain::openOnScreens(QGuiApplication::screens());
    // One window per screen, in the same order as the screen list.
    QCOMPARE(windows.size(), QGuiApplication::screens().size());
    for (int i = 0; i < windows.size(); ++i) {
        QtMain *w = windows.at(i).data();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->geometry(), QGuiApplication::screens().at(i)->geometry());
        QVERIFY(w->isFullScreen());
        QCOMPARE(w->cursor().shape(), Qt::BlankCursor);
        QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
        QVERIFY(w->hasMouseTracking());
        QCOMPARE(w->tunePlayer()->parent(), w);
        // The tune is loaded from the application's resources but not yet started.
        QCOMPARE(w->tunePlayer()->media().request().url(), QUrl(QStringLiteral("qrc:/Orvane.mp3")));
        QCOMPARE(w->tunePlayer()->state(), QMediaPlayer::StoppedState);
    }
    // The list holds the only reference to each window.
    const QWeakPointer<QtMain> first = windows.first();
    windows.clear();
    QVERIFY(first.isNull());
}

void tst_QtMain::noScreenNoWindow()
{
    QVERIFY(QtMain::openOnScreens({}).isEmpty());
    // No top-level widget is left behind either.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

QTEST_MAIN(tst_QtMain)
#include "tst_qtmain.moc"
