/*
 * Tests the settings dialog: its window title and flags, texts and link, and the grid positions of
 * its widgets. It also covers the live preview's size and animation, the colour button that
 * updates the preview, and saving Orvane.ini beside the executable when the dialog is destroyed.
 * Further tests check that OK and Escape end the event loop and that the About box works. init and
 * cleanup delete that file, so each test starts without one and leaves none behind. Modal dialogs
 * block the calls that open them, so answers are queued on single-shot timers that fire inside
 * their modal loops.
 */
#include "animation/qtorvane.h"
#include "dialogs/qtabout.h"
#include "dialogs/qtpushbuttoncolor.h"
#include "dialogs/qtsettings.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_QtSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowAndTexts();
    void layout_data();
    void layout();
    void previewTakesItsPreferredHeight();
    void colorDialog_data();
    void colorDialog();
    void everyDestructionSaves();
    void okAndEscapeEndTheProgram_data();
    void okAndEscapeEndTheProgram();
    void aboutRunsModallyAndGoes();

private:
    // The same file the program reads and writes, in the test executable's own folder.
    QString iniPath() const { return QCoreApplication::applicationDirPath() + "/Orvane.ini"; }
    static QWidget *named(QtSettings &dialog, const QString &what);
    static void answerNextColorDialog(const QColor &color, bool accept);
};

void tst_QtSettings::init()
{
    QFile::remove(iniPath());
}

void tst_QtSettings::cleanup()
{
    QFile::remove(iniPath());
}

// The dialog keeps no pointers to its widgets; find them in the tree.
QWidget *tst_QtSettings::named(QtSettings &dialog, const QString &what)
{
    // Type lookups return the first match, and labels are told apart by their text; an unknown
    // name or a missing label yields nullptr.
    if (what == "group")
        return dialog.findChild<QGroupBox *>();
    if (what == "preview")
        return dialog.livePreview();
    if (what == "colour button")
        return dialog.findChild<QtPushButtonColor *>();
    if (what == "buttons")
        return dialog.findChild<QDialogButtonBox *>();
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (what == "information" && label->text().startsWith("Running on "))
            return label;
        if (what == "colour label" && label->text() == "Color:")
            return label;
        if (what == "link" && label->text().startsWith("<a "))
            return label;
    }
    return nullptr;
}

void tst_QtSettings::windowAndTexts()
{
    QtSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    // Exactly these flags, with no minimize or maximize hints, and the dialog has no parent.
    QCOMPARE(dialog.windowFlags(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    QCOMPARE(dialog.parentWidget(), nullptr);

    auto *group = qobject_cast<QGroupBox *>(named(dialog, "group"));
    // The expected title is the test executable's name with a space on each side.
    QCOMPARE(group->title(), QStringLiteral(" tst_qtsettings "));

    // The line names the operating system and QThread's ideal thread count, in exactly this
    // wording.
    const QString expected = "Running on " + QSysInfo::prettyProductName() + " using "
        + QString::number(QThread::idealThreadCount()) + " threads.";
    QCOMPARE(qobject_cast<QLabel *>(named(dialog, "information"))->text(), expected);

    auto *link = qobject_cast<QLabel *>(named(dialog, "link"));
    QVERIFY(link);
    QCOMPARE(link->parentWidget(), &dialog);
    QCOMPARE(link->textFormat(), Qt::RichText);
    QCOMPARE(link->textInteractionFlags(), Qt::TextBrowserInteraction);
    QVERIFY(link->openExternalLinks());
    // The visible text is the music-note caption that closes the anchor.
    QVERIFY(link->text().endsWith(QString::fromUtf8(">\u2669 \u266a Recommended tune \u266b \u266c</a>")));
    // No %1-style placeholder left over from QString::arg may survive in the text.
    QVERIFY(!link->text().contains(QRegularExpression("%\\d")));
    // The text opens with an https anchor, which openExternalLinks hands to the system to open.
    QVERIFY(link->text().contains(QRegularExpression("^<a href=\"https://[^\"]+\">")));

    auto *buttons = qobject_cast<QDialogButtonBox *>(named(dialog, "buttons"));
    // Exactly two buttons, OK and About, in whichever order the platform's button layout gives
    // them.
    QCOMPARE(buttons->buttons().size(), 2);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QVERIFY(ok && !ok->icon().isNull());
    auto *about = qobject_cast<QPushButton *>(buttons->buttons().at(1) == ok ? buttons->buttons().at(0)
                                                                             : buttons->buttons().at(1));
    QCOMPARE(about->text(), QStringLiteral("About..."));
    // NoRole keeps About from accepting or rejecting the dialog through the button box.
    QCOMPARE(buttons->buttonRole(about), QDialogButtonBox::NoRole);
    QVERIFY(!about->icon().isNull());

    // Fixed at the layout's preferred size.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.size(), dialog.layout()->sizeHint());
}

void tst_QtSettings::layout_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("inGroup");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span
    QTest::addColumn<int>("alignment");
    // Inside the group, the information and the preview span both columns of rows 0 and 1, and the
    // colour label and button share row 2.
    QTest::newRow("information") << "information" << true << QRect(0, 0, 2, 1) << 0;
    QTest::newRow("preview") << "preview" << true << QRect(0, 1, 2, 1) << 0;
    QTest::newRow("colour label") << "colour label" << true << QRect(0, 2, 1, 1) << 0;
    QTest::newRow("colour button") << "colour button" << true << QRect(1, 2, 1, 1) << 0;
    // In the dialog's own grid, the group is at row 0, the centred link at row 2 and the buttons
    // at row 3.
    QTest::newRow("group") << "group" << false << QRect(0, 0, 1, 1) << 0;
    QTest::newRow("link") << "link" << false << QRect(0, 2, 1, 1) << int(Qt::AlignCenter);
    QTest::newRow("buttons") << "buttons" << false << QRect(0, 3, 1, 1) << 0;
}

void tst_QtSettings::layout()
{
    QFETCH(QString, widget);
    QFETCH(bool, inGroup);
    QFETCH(QRect, cell);
    QFETCH(int, alignment);

    QtSettings dialog;
    QWidget *w = named(dialog, widget);
    QVERIFY(w);
    // Group rows are checked against the group box's grid, the rest against the dialog's grid.
    QWidget *host = inGroup ? named(dialog, "group") : &dialog;
    QCOMPARE(w->parentWidget(), host);
    auto *grid = qobject_cast<QGridLayout *>(host->layout());
    QVERIFY(grid);
    const int index = grid->indexOf(w);
    QVERIFY(index >= 0);
    int row, column, rowSpan, columnSpan;
    // getItemPosition reports the row first; the QRect is rebuilt as column, row, span across,
    // span down to match the table.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
    // Alignment 0 means the item fills its cell; only the link is centred.
    QCOMPARE(int(grid->itemAt(index)->alignment()), alignment);

    if (!inGroup) {
        // Row 1 of the outer grid holds nothing.
        QCOMPARE(grid->itemAtPosition(1, 0), nullptr);
        // rowCount includes the empty row 1, so the outer grid has rows 0 to 3.
        QCOMPARE(grid->rowCount(), 4);
    }
}

void tst_QtSettings::previewTakesItsPreferredHeight()
{
    QtSettings dialog;
    // Shown so that the layout gives the preview its real geometry.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QtOrvane *preview = dialog.livePreview();
    QCOMPARE(preview->height(), preview->sizeHint().height());
    QVERIFY(preview->width() >= preview->sizeHint().width());
    QCOMPARE(preview->parentWidget(), named(dialog, "group"));
    // It animates: dots come as in every animation widget.
    QTRY_VERIFY_WITH_TIMEOUT(!preview->dots().isEmpty(), 5000);
}

void tst_QtSettings::answerNextColorDialog(const QColor &color, bool accept)
{
    // mouseClick blocks in the colour dialog's modal loop, so the answer is queued beforehand; 200
    // ms gives the dialog time to become the active modal widget.
    QTimer::singleShot(200, [color, accept] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The colour is set even when rejecting, so a rejected row proves the dialog's current
        // colour is not taken.
        dialog->setCurrentColor(color);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

void tst_QtSettings::colorDialog_data()
{
    QTest::addColumn<QList<QColor>>("choices");
    QTest::addColumn<QList<bool>>("accepted");
    QTest::addColumn<QString>("saved");
    QTest::newRow("accepted") << QList<QColor>{Qt::green} << QList<bool>{true} << "#00ff00";
    QTest::newRow("cancelled") << QList<QColor>{Qt::green} << QList<bool>{false} << "#ffffff";
    QTest::newRow("the last of several") << QList<QColor>{Qt::green, Qt::blue, Qt::red, QColor(1, 2, 3)}
                                         << QList<bool>{true, true, true, false} << "#ff0000";
}

void tst_QtSettings::colorDialog()
{
    QFETCH(QList<QColor>, choices);
    QFETCH(QList<bool>, accepted);
    QFETCH(QString, saved);
    {
        QtSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget *button = named(dialog, "colour button");
        // White is the preview's colour when no settings file exists, as init guarantees.
        QColor expected = Qt::white;
        for (int i = 0; i < choices.size(); ++i) {
            answerNextColorDialog(choices[i], accepted[i]);
            QTest::mouseClick(button, Qt::LeftButton);
            if (accepted[i])
                expected = choices[i];
            // After each answer the preview holds the last accepted colour. In the last row green,
            // blue and red are accepted and (1, 2, 3) is rejected, so red remains and #ff0000 is
            // saved.
            QCOMPARE(dialog.livePreview()->color, expected);
        }
        QVERIFY(!QFile::exists(iniPath())); // nothing is saved while the dialog lives
    }
    // Read back after the dialog's destruction, which is what writes the file.
    const QSettings settings(iniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("Color").toString(), saved);
}

void tst_QtSettings::everyDestructionSaves()
{
    {
        QtSettings dialog;
    }
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A dialog that changed nothing still writes the default white, in exactly two lines.
    QCOMPARE(file.readAll(), QByteArray("[General]\nColor=#ffffff\n"));
}

void tst_QtSettings::okAndEscapeEndTheProgram_data()
{
    QTest::addColumn<bool>("useOk");
    QTest::newRow("OK") << true;
    QTest::newRow("Escape") << false;
}

void tst_QtSettings::okAndEscapeEndTheProgram()
{
    QFETCH(bool, useOk);
    QtSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The answer is queued before exec, which returns when the closed dialog was the last window.
    QTimer::singleShot(100, [&] {
        if (useOk)
            QTest::mouseClick(qobject_cast<QDialogButtonBox *>(named(dialog, "buttons"))
                                  ->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Exits with 1 after 5 s, so a dialog that fails to close makes the test fail instead of
    // hanging.
    QTimer fallback;
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    // The dialog is the last window: closing it ends the event loop.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(dialog.isHidden());
    // The dialog object still exists here, so closing it alone has written no file; saving waits
    // for destruction.
    QVERIFY(!QFile::exists(iniPath()));
}

void tst_QtSettings::aboutRunsModallyAndGoes()
{
    QtSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *buttons = qobject_cast<QDialogButtonBox *>(named(dialog, "buttons"));
    // Found by its text, since About has no standard button of its own.
    QAbstractButton *about = nullptr;
    for (QAbstractButton *b : buttons->buttons())
        if (b->text() == "About...")
            about = b;
    QVERIFY(about);

    bool seen = false;
    // about->click() returns only once the modal box closes, so the box is inspected and dismissed
    // from a queued timer.
    QTimer::singleShot(200, [&] {
        auto *box = qobject_cast<QtAbout *>(QApplication::activeModalWidget());
        // The box counts only if the active modal widget is a QtAbout, parented to the settings
        // dialog and modal.
        seen = box && box->parentWidget() == &dialog && box->isModal();
        if (box)
            QTest::keyClick(box, Qt::Key_Escape);
    });
    about->click();
    QVERIFY(seen);
    // Once dismissed, no QtAbout child remains, and the settings dialog stays open.
    QCOMPARE(dialog.findChildren<QtAbout *>().size(), 0);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(tst_QtSettings)
#include "tst_qtsettings.moc"
