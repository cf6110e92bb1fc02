/*
 * Runs the program with command lines that name neither full screen nor preview, and checks that
 * each opens one window titled Settings. The tests cover three cases: closing it with Escape or
 * Return writes a white colour into an ini file that did not exist; a saved colour shows in the
 * preview and survives Escape; and a folder the program cannot write leaves the old file as it
 * was. The tests share openDialog, which returns 0 on any failure so that each caller's
 * QVERIFY(dialog) stops the test there.
 */
#include "e2e/saverprocess.h"

#include <QtTest>
#include <unistd.h>

// The real program in settings mode: every command line that names neither
// full screen nor preview opens the settings dialog.
class tst_SettingsMode : public QObject
{
    Q_OBJECT

private slots:
    void opensAndSaves_data();
    void opensAndSaves();
    void previewShowsTheSavedColor();
    void unwritableFolderLosesTheSaveQuietly();

private:
    static quint64 openDialog(SaverProcess &saver, const QStringList &arguments);
};

// Gives 0 if the start fails, if other than exactly one window shows, or if its title is not
// Settings.
quint64 tst_SettingsMode::openDialog(SaverProcess &saver, const QStringList &arguments)
{
    if (!saver.start(arguments))
        return 0;
    const QList<quint64> windows = saver.waitForWindows();
    if (windows.size() != 1)
        return 0;
    const QString title = SaverProcess::tool(QStringLiteral("xdotool"),
                                             {QStringLiteral("getwindowname"), QString::number(windows.first())});
    // Trimming drops whitespace around the tool's output, such as a line end, before comparing.
    return title.trimmed() == QLatin1String("Settings") ? windows.first() : 0;
}

void tst_SettingsMode::opensAndSaves_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("close");
    QTest::newRow("no argument, Escape") << QStringList() << "Escape";
    QTest::newRow("/c, Escape") << QStringList{"/c"} << "Escape";
    QTest::newRow("/c:1234, OK") << QStringList{"/c:1234"} << "Return";
    QTest::newRow("/a, OK") << QStringList{"/a"} << "Return";
    // A /s that is not the first argument still leads to settings mode.
    QTest::newRow("x /s, Escape") << QStringList{"x", "/s"} << "Escape";
}

void tst_SettingsMode::opensAndSaves()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, close);
    SaverProcess saver;
    const quint64 dialog = openDialog(saver, arguments);
    QVERIFY(dialog);
    // No ini exists yet, so the white read at the end is what the program wrote itself, whichever
    // key closed it.
    QVERIFY(!QFile::exists(saver.iniPath()));

    SaverProcess::focus(dialog);
    // Return presses the default button, OK.
    SaverProcess::key(close);
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(saver.readIni(), QByteArray("[General]\nColor=#ffffff\n"));
}

void tst_SettingsMode::previewShowsTheSavedColor()
{
    SaverProcess saver;
    saver.writeIni("[General]\nColor=#00ff00\n");
    const quint64 dialog = openDialog(saver, {});
    QVERIFY(dialog);
    QTest::qWait(1500);

    const QImage shot = SaverProcess::screenshot(dialog);
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // Counts only nearly pure green pixels, so the white dots of the default colour would
            // not count.
            green += qGreen(p) > 200 && qRed(p) < 40 && qBlue(p) < 40;
        }
    // Two dots of radius 2.92 in the 288 x 192 preview, and the colour button's face.
    QVERIFY2(green > 40, qPrintable(QString::number(green)));

    SaverProcess::focus(dialog);
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(saver.readIni(), QByteArray("[General]\nColor=#00ff00\n"));
}

void tst_SettingsMode::unwritableFolderLosesTheSaveQuietly()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the program as another user");
    SaverProcess saver;
    const QByteArray old("[General]\nColor=#ff8000\n");
    saver.writeIni(old);
    // The owner keeps full rights and others may only read and enter, so the user nobody can
    // neither replace Orvane.ini nor create files beside it.
    QFile::setPermissions(saver.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadOther | QFile::ExeOther);
    saver.runAs(QStringLiteral("nobody"));
    const quint64 dialog = openDialog(saver, {QStringLiteral("/c")});
    QVERIFY(dialog);
    SaverProcess::focus(dialog);
    SaverProcess::key(QStringLiteral("Escape"));
    QVERIFY(saver.waitForExit(5000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(saver.readIni(), old);
    // Only the two files listed must be in the folder afterwards, with no other file left beside
    // them.
    QCOMPARE(QDir(saver.folder()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Orvane.ini"), QStringLiteral("Orvane.scr")}));
}

QTEST_GUILESS_MAIN(tst_SettingsMode)
#include "tst_settingsmode.moc"
