/*
 * Tests the colour push button. It checks the button's DPI-dependent inset and that its face
 * equals a plain push button with the colour filled inside the inset rectangle. Any mouse button
 * must run a colour dialog, and only acceptance may store and announce a colour; Space and click()
 * must open none. DpiButton lets a test set the logical DPI of each axis on either button class,
 * so the two faces can be grabbed at the same DPI and size and compared. A ModalWatch callback
 * receives each modal widget and answers it; the tests then read its opened count and expect its
 * seen member to be null.
 */
#include "dialogs/qtpushbuttoncolor.h"
#include "unit/modalwatch.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

namespace {

// A button of any class whose logical DPI is set by the test, per axis.
template <typename Button>
class DpiButton : public Button
{
public:
    using Button::Button;
    using Button::mousePressEvent;

    // Both start at 96, so a button behaves like an ordinary one until a test changes them.
    int dpiX = 96;
    int dpiY = 96;

protected:
    // QPaintDevice's logicalDpiX and logicalDpiY read these two metrics, so the button's inset
    // follows dpiX and dpiY; every other metric comes from the real class.
    int metric(QPaintDevice::PaintDeviceMetric m) const override
    {
        if (m == QPaintDevice::PdmDpiX)
            return dpiX;
        if (m == QPaintDevice::PdmDpiY)
            return dpiY;
        return Button::metric(m);
    }
};

using ColorButton = DpiButton<QtPushButtonColor>;
using PlainButton = DpiButton<QPushButton>;

// qFatal ends the whole run, since QVERIFY's bare return cannot be used in a function that returns
// a pointer.
QColorDialog *colorDialog(QWidget *modal)
{
    auto dialog = qobject_cast<QColorDialog *>(modal);
    if (!dialog)
        qFatal("the modal widget is no colour dialog");
    return dialog;
}

// An invalid chosen colour leaves the dialog's current colour as it is, which is how the "same
// colour accepted" rows accept what the dialog opened on. OK is clicked through the dialog's own
// button box.
void acceptWith(QColorDialog *dialog, const QColor &chosen)
{
    if (chosen.isValid())
        dialog->setCurrentColor(chosen);
    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Both events hit the centre, so the release lands on the button as well as the press.
void pressOn(QWidget *button, Qt::MouseButton mouse)
{
    QTest::mousePress(button, mouse, {}, button->rect().center());
    QTest::mouseRelease(button, mouse, {}, button->rect().center());
}

// The pixel that the toolkit paints when it fills with this colour.
QRgb painted(const QColor &color)
{
    // The colour is filled by QPainter onto a white RGB32 pixel, so the result is in the same form
    // as a grabbed face and can be compared with it directly.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(image.rect(), color);
    painter.end();
    return image.pixel(0, 0);
}

// What the colour dialog makes of a colour it is opened on.
QColor dialogColor(const QColor &color)
{
    // The dialog need not show exactly the colour it was given, for example an invalid one, so
    // tests compare with this instead of with the input.
    return QColorDialog(color).currentColor();
}

QRgb faceCentre(QWidget *button)
{
    // The centre of an 80 by 30 face is (40, 15), which lies inside the fill rectangle for every
    // inset the table lists, so it shows the button's colour.
    return button->grab().toImage().pixel(button->rect().center());
}

} // namespace

class tst_QtPushButtonColor : public QObject
{
    Q_OBJECT

private slots:
    void inset_data();
    void inset();
    void paint_data();
    void paint();
    void press_data();
    void press();
    void noDialogWithoutMouse_data();
    void noDialogWithoutMouse();
    void dialogDeletedWhenListenerThrows();
};

void tst_QtPushButtonColor::inset_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("inset");

    // Each row pairs the logical DPI the button reports with its expected inset in pixels; the
    // same values fix the fill rectangles in paint_data.
    QTest::newRow("72") << 72 << 5;
    QTest::newRow("90 (half rounds up)") << 90 << 6;
    QTest::newRow("96") << 96 << 6;
    QTest::newRow("120") << 120 << 7;
    QTest::newRow("144") << 144 << 8;
    QTest::newRow("192") << 192 << 11;
}

void tst_QtPushButtonColor::inset()
{
    QFETCH(int, dpi);
    QFETCH(int, inset);
    QCOMPARE(QtPushButtonColor::inset(dpi), inset);
}

void tst_QtPushButtonColor::paint_data()
{
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QRect>("fill");

    // Fill rectangles leave the inset free on each side. At 96 dpi the inset is 6, so x runs from
    // 6 to 80 − 1 − 6 = 73 and y from 6 to 30 − 1 − 6 = 23; at 144 by 72 dpi the insets are 8
    // across and 5 down, giving (8, 5) to (71, 24).
    const QColor green(0x12, 0xab, 0x34);
    QTest::newRow("96 dpi") << 96 << 96 << QSize(80, 30) << green
                            << QRect(QPoint(6, 6), QPoint(73, 23));
    QTest::newRow("144 x 72 dpi") << 144 << 72 << QSize(80, 30) << green
                                  << QRect(QPoint(8, 5), QPoint(71, 24));
    QTest::newRow("72 x 192 dpi") << 72 << 192 << QSize(80, 30) << green
                                  << QRect(QPoint(5, 11), QPoint(74, 18));
    QTest::newRow("invalid colour") << 96 << 96 << QSize(80, 30) << QColor()
                                    << QRect(QPoint(6, 6), QPoint(73, 23));
    // Width 12 leaves 12 − 2 × 6 = 0 pixels between the insets and height 11 leaves −1, so an
    // empty rectangle expects no fill at all.
    QTest::newRow("narrower than its insets") << 96 << 96 << QSize(12, 30) << green << QRect();
    QTest::newRow("lower than its insets") << 96 << 96 << QSize(80, 11) << green << QRect();
}

// The face is the plain push button with the colour filled in exactly the inset rectangle.
void tst_QtPushButtonColor::paint()
{
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(QSize, size);
    QFETCH(QColor, color);
    QFETCH(QRect, fill);

    // Both buttons get the same DPI and size, so their faces differ only where the colour is
    // filled.
    ColorButton button(color);
    button.dpiX = dpiX;
    button.dpiY = dpiY;
    button.resize(size);
    PlainButton plain;
    plain.dpiX = dpiX;
    plain.dpiY = dpiY;
    plain.resize(size);

    QImage expected = plain.grab().toImage();
    if (!fill.isEmpty()) {
        // The colour must differ from the plain face at the fill centre, or a missing fill would
        // pass unnoticed.
        QVERIFY(expected.pixel(fill.center()) != painted(color));
        // The same painter call fills the expected image, so an invalid colour is expected to
        // paint whatever the painter makes of it.
        QPainter painter(&expected);
        painter.fillRect(fill, color);
    }
    // Pixel-for-pixel comparison: any colour outside the rectangle, or any change to the button's
    // own drawing, fails.
    QCOMPARE(button.grab().toImage(), expected);
}

void tst_QtPushButtonColor::press_data()
{
    QTest::addColumn<int>("mouse");
    QTest::addColumn<QColor>("initial");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QColor>("chosen");

    const QColor orange(0xf0, 0x80, 0x10);
    const QColor blue(0x20, 0x40, 0xc0);
    // Three mouse buttons all open the dialog; the answer column picks OK, Escape or close(), and
    // an invalid chosen colour means accept without changing it.
    QTest::newRow("left, new colour") << int(Qt::LeftButton) << orange << "ok" << blue;
    QTest::newRow("right, new colour") << int(Qt::RightButton) << orange << "ok" << blue;
    QTest::newRow("middle, new colour") << int(Qt::MiddleButton) << orange << "ok" << blue;
    QTest::newRow("same colour accepted") << int(Qt::LeftButton) << orange << "ok" << QColor();
    QTest::newRow("Escape") << int(Qt::LeftButton) << orange << "escape" << blue;
    QTest::newRow("closed") << int(Qt::RightButton) << orange << "close" << blue;
    QTest::newRow("invalid, accepted") << int(Qt::LeftButton) << QColor() << "ok" << QColor();
    QTest::newRow("invalid, Escape") << int(Qt::LeftButton) << QColor() << "escape" << blue;
}

// Any mouse press runs the dialog on the button's colour; only acceptance
// stores and announces a colour, and the dialog is gone afterwards.
void tst_QtPushButtonColor::press()
{
    QFETCH(int, mouse);
    QFETCH(QColor, initial);
    QFETCH(QString, answer);
    QFETCH(QColor, chosen);

    // Shown and exposed so that mouse events reach the button and its face can be grabbed.
    QtPushButtonColor button(initial);
    button.resize(80, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy changed(&button, &QtPushButtonColor::colorChanged);

    QColor openedWith;
    // Runs on the modal dialog: it records the colour the dialog opened on, then answers it as the
    // row says.
    ModalWatch watch([&](QWidget *modal) {
        QColorDialog *dialog = colorDialog(modal);
        openedWith = dialog->currentColor();
        if (answer == "ok")
            acceptWith(dialog, chosen);
        else if (answer == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    // The checks below rely on the dialog having been answered by the time pressOn returns.
    pressOn(&button, Qt::MouseButton(mouse));

    QCOMPARE(watch.opened, 1);
    // seen must be null afterwards, the dialog being gone once the press is handled.
    QVERIFY(watch.seen.isNull());
    QCOMPARE(openedWith, dialogColor(initial));

    if (answer == "ok") {
        // Accepting without a new colour keeps what the dialog showed, so the announced colour is
        // dialogColor(initial), which may differ from an invalid initial.
        const QColor expected = chosen.isValid() ? chosen : dialogColor(initial);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), expected);
        QCOMPARE(faceCentre(&button), painted(expected));
    } else {
        QCOMPARE(changed.count(), 0);
        // A rejected or closed dialog leaves the face painted with the initial colour and emits
        // nothing.
        QCOMPARE(faceCentre(&button), painted(initial));
    }
}

void tst_QtPushButtonColor::noDialogWithoutMouse_data()
{
    QTest::addColumn<bool>("space");

    QTest::newRow("Space") << true;
    QTest::newRow("click()") << false;
}

// The keyboard and click() trigger the ordinary push button, never the dialog.
void tst_QtPushButtonColor::noDialogWithoutMouse()
{
    QFETCH(bool, space);

    QtPushButtonColor button(Qt::red);
    button.resize(80, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Focus is needed for the Space key to reach the button.
    button.setFocus();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy changed(&button, &QtPushButtonColor::colorChanged);

    // If a dialog did open, rejecting it keeps the test from blocking, and opened then reports it.
    ModalWatch watch([](QWidget *modal) { colorDialog(modal)->reject(); });
    if (space)
        QTest::keyClick(&button, Qt::Key_Space);
    else
        button.click();
    // Leaves time for a dialog opened late to appear before anything is counted.
    QTest::qWait(100);

    // clicked fires once, so the ordinary push-button behaviour still works.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(watch.opened, 0);
    QVERIFY(!button.findChild<QColorDialog *>());
    QCOMPARE(changed.count(), 0);
}

void tst_QtPushButtonColor::dialogDeletedWhenListenerThrows()
{
    // Never shown: mousePressEvent, made public by DpiButton, is called directly with a hand-built
    // event.
    ColorButton button(Qt::red);
    // The listener throws from inside the colorChanged emission, which happens while the button is
    // still handling the press.
    connect(&button, &QtPushButtonColor::colorChanged, this,
            [] { throw std::runtime_error("listener failed"); });

    ModalWatch watch([](QWidget *modal) { acceptWith(colorDialog(modal), Qt::blue); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The exception must come out of mousePressEvent unchanged.
    QVERIFY_EXCEPTION_THROWN(button.mousePressEvent(&press), std::runtime_error);

    QCOMPARE(watch.opened, 1);
    // Even when the handler is left by an exception, the dialog must not remain.
    QVERIFY(watch.seen.isNull());
}

// Creates the application and runs every private slot, each _data function feeding its test's
// rows.
QTEST_MAIN(tst_QtPushButtonColor)
#include "tst_qtpushbuttoncolor.moc"
