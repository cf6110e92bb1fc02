/*
 * Checks the dialog QtAbout builds: its widget tree, texts, fonts and window flags, its fixed
 * size, its group title, and that every way of closing it makes exec() return Rejected.
 * initTestCase installs a proxy style that gives dialog buttons no icons, so the OK icon checked
 * later must have been set by the dialog. The closing test runs exec() with a ModalWatch whose
 * action runs inside the dialog's event loop. That action focuses the dialog through the X server
 * and sends a real click or key through SaverProcess. A deadline timer ends exec() with a
 * different code if the input never arrives.
 */
#include "dialogs/qtabout.h"
#include "e2e/saverprocess.h"
#include "unit/modalwatch.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

namespace {

// The widget in a grid's cell; fails the check if it is not of class T or
// if the layout gives it an alignment of its own.
template <typename T>
T *cell(QLayout *layout, int row, int column = 0)
{
    auto grid = qobject_cast<QGridLayout *>(layout);
    if (!grid)
        return nullptr;
    // itemAtPosition gives null for an empty cell, so an empty cell fails like a wrong class.
    QLayoutItem *item = grid->itemAtPosition(row, column);
    if (!item || item->alignment() != Qt::Alignment())
        return nullptr;
    // qobject_cast yields null both for an item with no widget and for a widget of another class.
    return qobject_cast<T *>(item->widget());
}

// As on Windows, the style gives dialog buttons no icons of their own, so the OK
// button's icon can only come from the dialog.
class NoButtonIconsStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QImage iconImage(const QIcon &icon)
{
    // The two icons are compared through their 16x16 renderings, so icons from different sources
    // match when they draw the same pixels.
    return icon.pixmap(16, 16).toImage();
}

} // namespace

class tst_QtAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widgetTree();
    void fixedSize();
    void groupTitle();
    void closing_data();
    void closing();
};

void tst_QtAbout::initTestCase()
{
    // This runs before any dialog exists, and the application takes ownership of the style.
    QApplication::setStyle(new NoButtonIconsStyle);
    QDialogButtonBox probe(QDialogButtonBox::Ok);
    // This confirms that the style really leaves the buttons without icons.
    QVERIFY(probe.button(QDialogButtonBox::Ok)->icon().isNull());
}

void tst_QtAbout::widgetTree()
{
    QtAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    // No context-help button and no close-button hint.
    QCOMPARE(about.windowFlags(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    auto outer = qobject_cast<QGridLayout *>(about.layout());
    QVERIFY(outer);
    // Two rows in one column: the group box above the button box.
    QCOMPARE(outer->rowCount(), 2);
    QCOMPARE(outer->columnCount(), 1);
    auto group = cell<QGroupBox>(outer, 0);
    auto buttons = cell<QDialogButtonBox>(outer, 1);
    QVERIFY(group);
    QVERIFY(buttons);

    QLayout *inner = group->layout();
    QVERIFY(inner);
    // Exactly five items, so no extra widget or spacer sits between the checked cells.
    QCOMPARE(inner->count(), 5);
    auto credit = cell<QLabel>(inner, 0);
    auto link = cell<QLabel>(inner, 1);
    auto separator = cell<QFrame>(inner, 2);
    auto quotation = cell<QLabel>(inner, 3);
    auto attribution = cell<QLabel>(inner, 4);
    QVERIFY(credit && link && separator && quotation && attribution);
    // QLabel derives from QFrame, so the QFrame cast alone would also accept a label.
    QVERIFY(!qobject_cast<QLabel *>(separator));
    for (QWidget *w : QWidgetList{credit, link, separator, quotation, attribution})
        QCOMPARE(w->parentWidget(), group);

    for (QLabel *label : {credit, link, quotation, attribution})
        QCOMPARE(label->alignment(), Qt::AlignCenter);

    QCOMPARE(credit->text(), QStringLiteral("The Orvane authors"));
    QVERIFY(credit->font().bold());
    QVERIFY(!credit->font().italic());

    QCOMPARE(link->text(),
             QStringLiteral("<a href=\"https://en.wikipedia.org/wiki/Throbber\">Throbber</a>"));
    QCOMPARE(link->textFormat(), Qt::RichText);
    QCOMPARE(link->textInteractionFlags(), Qt::TextBrowserInteraction);
    QVERIFY(link->openExternalLinks());
    QCOMPARE(link->focusPolicy(), Qt::StrongFocus);

    QCOMPARE(separator->frameShape(), QFrame::HLine);
    QCOMPARE(separator->frameShadow(), QFrame::Sunken);

    // Two lines, enclosed in one pair of straight double quotes.
    QCOMPARE(quotation->text(),
             QStringLiteral("\"Adopt the pace of nature:\nher secret is patience.\""));
    QCOMPARE(quotation->textFormat(), Qt::AutoText);
    QVERIFY(quotation->font().italic());
    QVERIFY(!quotation->font().bold());

    QCOMPARE(attribution->text(), QStringLiteral("(Ralph Waldo Emerson)"));
    // The attribution sets no font of its own; it matches the group box's font.
    QCOMPARE(attribution->font(), group->font());

    QCOMPARE(buttons->orientation(), Qt::Horizontal);
    QCOMPARE(buttons->buttons().size(), 1);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QVERIFY(ok);
    const QIcon okIcon = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    QVERIFY(!okIcon.isNull());
    // The OK icon must draw the same pixels as the style's standard OK icon, which this style
    // gives the button no other way.
    QCOMPARE(iconImage(ok->icon()), iconImage(okIcon));
}

// The dialog keeps the size its layout asked for and cannot be resized.
void tst_QtAbout::fixedSize()
{
    QtAbout about;
    const QSize wanted = about.layout()->totalSizeHint();
    // Size, minimum and maximum all equal the layout's total hint, and that is what fixes the
    // size.
    QCOMPARE(about.size(), wanted);
    QCOMPARE(about.minimumSize(), wanted);
    QCOMPARE(about.maximumSize(), wanted);

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The minimum and maximum clamp a resize to twice the size back to the wanted size.
    about.resize(wanted * 2);
    QCOMPARE(about.size(), wanted);
}

void tst_QtAbout::groupTitle()
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Orvane.scr"));
    QtAbout about;
    // The name is restored before the title is read, so the title keeps the name that was set
    // while the dialog was built.
    QCoreApplication::setApplicationName(name);
    auto group = about.findChild<QGroupBox *>();
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral(" Orvane "));
}

void tst_QtAbout::closing_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("OK") << "OK";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Return") << "Return";
    // The column holds what SaverProcess::key receives; only the OK row is handled as a click
    // instead.
    QTest::newRow("Enter") << "KP_Enter";
}

// However the user closes it, exec() reports Rejected. Keys and the click come
// through the X server, so they reach whatever widget really has the focus.
void tst_QtAbout::closing()
{
    QFETCH(QString, way);

    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // A visible owner, so the test can check that closing the dialog leaves its owner shown.
    QtAbout about(&owner);

    // ModalWatch polls every 10 ms and fires once, when exec() has made the dialog the active
    // modal widget.
    ModalWatch watch([&](QWidget *modal) {
        QCOMPARE(modal, &about);
        QVERIFY(QTest::qWaitForWindowExposed(modal));
        // The focus is set through the X server so the real input that follows reaches the dialog;
        // QTRY_VERIFY waits until Qt sees the dialog as active.
        SaverProcess::focus(modal->winId());
        QTRY_VERIFY(modal->isActiveWindow());
        if (way == "OK") {
            QWidget *ok = about.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            // The pointer moves in screen coordinates, so the button's centre is mapped to global.
            const QPoint centre = ok->mapToGlobal(ok->rect().center());
            SaverProcess::moveMouse(centre.x(), centre.y());
            SaverProcess::click(1);
        } else {
            SaverProcess::key(way);
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // Accepted is 1 and Rejected is 0, so this result can only mean the timer closed the dialog,
    // not the input.
    const int stuck = 42;
    connect(&deadline, &QTimer::timeout, &about, [&] { about.done(stuck); });
    deadline.start(10000);

    const int result = about.exec();
    // Exactly one modal was seen, so the action ran once.
    QCOMPARE(watch.opened, 1);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(about.isHidden());
    QVERIFY(owner.isVisible());
}

QTEST_MAIN(tst_QtAbout)
#include "tst_qtabout.moc"
