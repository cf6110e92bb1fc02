/*
 * Builds settings files in four random families and four special cases, then runs the real program
 * on each, full screen (/s) or in settings mode (/c), through checkRun. colorOf and savedAfter
 * predict the outcome by writing the same bytes to a temporary file and reading or rewriting it
 * with QSettings. Where QtOrvane::mayHoldSerializedValue holds, they expect white and a fresh file
 * instead. The folder after the run is compared with that prediction. Some full screen runs also
 * take screenshots, and dotsProblem checks that the dots have the predicted colour.
 */
#include "e2e/badinputrun.h"
#include "e2e/randomtext.h"

#include "animation/qtorvane.h"

#include <QtTest>
#include <unistd.h>

// The real program with hundreds of random, truncated, huge or inaccessible
// Orvane.ini files beside it. Full screen must leave the file as it was and draw
// the file's colour (white when it holds none); settings mode must leave a complete
// file with the colour, or an untouched one where it may not write.
class tst_BadSettingsFiles : public QObject
{
    Q_OBJECT

private slots:
    void randomFiles_data();
    void randomFiles();
    void specialFiles_data();
    void specialFiles();

private:
    enum Kind { Bytes, Truncated, Lines, LongLines };
    static QByteArray randomFile(RandomText &random, Kind kind);
    static QByteArray randomLine(RandomText &random);
    static QByteArray randomValue(RandomText &random);
    static QByteArray serializedValue(RandomText &random);
    static QByteArray endOfLine(RandomText &random);

    static QColor colorOf(const QByteArray &contents);
    static QByteArray savedAfter(const QByteArray &contents);
    static QString dotsProblem(quint64 window, const QColor &expected);
    static QString checkRun(SaverProcess &saver, bool settingsMode, bool writable,
                            const QByteArray &contents, bool pixels);
};

QByteArray tst_BadSettingsFiles::endOfLine(RandomText &random)
{
    // Plain "\n" is listed twice, so it comes up two times in five.
    return random.pick(QList<QByteArray>{"\n", "\n", "\r\n", "\r", "\n\r"});
}

// A value the toolkit would deserialize: a type and a size from its stream format,
// picked to ask for much, then random bytes; escaped or raw.
QByteArray tst_BadSettingsFiles::serializedValue(RandomText &random)
{
    // Lists, string lists, maps, strings, byte arrays, bit arrays, polygons, images,
    // pixmaps, regions, a user type by name, and anything.
    const quint32 type = random.chance(80) ? random.pick(QList<quint32>{9, 11, 8, 28, 10, 12, 13, 71, 70, 65, 72, 1024})
                                           : quint32(random.number(0, 0x7ffffffe));
    // Mostly sizes near or above the signed and unsigned 32-bit limits, or a random one.
    const quint32 size = random.pick(QList<quint32>{0x7fffffff, 0xffffffff, 0x10000000, 0x00ffffff, 3,
                                                    quint32(random.number(0, 0x7ffffffe))});
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // QDataStream writes both as 32-bit big-endian, its default order.
    stream << type << size;
    data += random.bytes(random.number(0, 40));
    QByteArray value = random.chance(80) ? "@Variant(" : "@DateTime(";
    // Escaped values hide every byte; the rest show most bytes raw.
    const bool escaped = random.chance(70);
    // A byte becomes \xHH with zero padding when the value is escaped or the byte is one of the
    // nine listed, so 0x0a gives \x0a. The explicit length 9 keeps the trailing NUL in that list;
    // without it the literal would stop before the NUL.
    for (char c : qAsConst(data)) {
        // Raw bytes, but none that ends the line or the value.
        if (escaped || QByteArray("\n\r\\\",;=\0", 9).contains(c))
            value += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            value += c;
    }
    return value + ")";
}

QByteArray tst_BadSettingsFiles::randomValue(RandomText &random)
{
    // Cases 10 and 11 fall to default, so two values in twelve are empty, as are the hex colours
    // of cases 0 and 1.
    switch (random.number(0, 11)) {
    case 0:
    case 1:
        return "#" + random.hexDigits(random.number(0, 13));
    case 2:
        return random.pick(QList<QByteArray>{"red", "Red", "transparent", "dark blue", "DarkBlue", "black",
                                              "none", "#", "  #00ff00  ", "#00ff00;x"});
    case 3:
        // Recurses; one time in five the closing quote is left off.
        return "\"" + randomValue(random) + (random.chance(80) ? "\"" : "");
    case 4:
        // Both halves are drawn anew and can recurse again.
        return randomValue(random) + "," + randomValue(random);
    case 5:
        return random.pick(QList<QByteArray>{"\\x23ff0000", "\\043ff00", "\\n", "\\", "\\\n#00ff00", "\\q\\"});
    case 6:
        return serializedValue(random);
    case 7:
        return random.pick(QList<QByteArray>{"@ByteArray(#00ff00)", "@String(red)", "@Rect(1 2 3 4)",
                                              "@Size(1)", "@Point(x y)", "@Invalid()", "@@red", "@", "@Rect("});
    case 8:
        return random.unicode(random.number(0, 20));
    case 9:
        // Line breaks become spaces, so the value stays on its own line.
        return random.bytes(random.number(0, 30)).replace('\n', ' ').replace('\r', ' ');
    default:
        return QByteArray();
    }
}

QByteArray tst_BadSettingsFiles::randomLine(RandomText &random)
{
    // Cases 4 to 9 fall to default, so six lines in ten are key and value.
    switch (random.number(0, 9)) {
    case 0:
    case 1:
        return random.pick(QList<QByteArray>{"[General]", "[general]", "[%General]", "[Other]", "[]",
                                              "[unterminated", "[a/b]", "[Color]", " [General] ",
                                              "[" + random.unicode(5) + "]"});
    case 2:
        return ";" + random.bytes(random.number(0, 20)).replace('\n', ' ').replace('\r', ' ');
    case 3:
        return QByteArray();
    default: {
        const QByteArray key = random.chance(60)
            ? random.pick(QList<QByteArray>{"Color", "Color", "color", "COLOR", " Color", "Color ",
                                             "General/Color", "%General/Color", "Col\\x6fr", "a/b/c", ""})
            : random.unicode(random.number(1, 8));
        // The separator varies too, for example "Color" + " = " + "#00ff00".
        return key + random.pick(QList<QByteArray>{"=", " = ", "==", "\t="}) + randomValue(random);
    }
    }
}

QByteArray tst_BadSettingsFiles::randomFile(RandomText &random, Kind kind)
{
    QByteArray file;
    switch (kind) {
    case Bytes:
        file = random.bytes(random.number(0, 3000));
        // NUL bytes too, now and then.
        for (int i = random.number(0, 3); i > 0 && !file.isEmpty(); --i)
            file[random.number(0, file.size() - 1)] = '\0';
        return file;
    case Truncated: {
        const QByteArray color = random.chance(70) ? "#" + random.hexDigits(6) : randomValue(random);
        const QByteArray eol = endOfLine(random);
        if (random.chance(30))
            file += "[Other]" + eol + "Key=" + randomValue(random) + eol;
        file += "[General]" + eol + "Color=" + color + eol;
        if (random.chance(30))
            file += "[Later]" + eol + "Key=1" + eol;
        // A random prefix, from none of the file to all of it. Some files are empty and some end
        // inside the colour.
        return file.left(random.number(0, file.size()));
    }
    case Lines:
        for (int i = random.number(1, 12); i > 0; --i)
            file += randomLine(random) + endOfLine(random);
        return file;
    case LongLines: {
        // Between 100000 and 2000000, shared by every shape below.
        const int length = random.number(100000, 2000000);
        switch (random.number(0, 4)) {
        case 0:
            return "[General]\nColor=#" + random.hexDigits(length) + "\n";
        case 1:
            return "[" + random.unicode(length / 3) + "]\nColor=#00ff00\n";
        case 2:
            return "[General]\n" + random.unicode(length / 3) + "=#00ff00\nColor=red\n";
        case 3:
            // Half the length in commas, so the value splits into many empty parts.
            return "[General]\nColor=" + QByteArray(length / 2, ',') + "\n";
        default:
            return random.bytes(length).replace('\n', ' ').replace('\r', ' ');
        }
    }
    }
    return file;
}

// The colour the program should show for this file, read the way it reads it.
QColor tst_BadSettingsFiles::colorOf(const QByteArray &contents)
{
    // Such a file is taken as not read at all, so the colour is the default white.
    if (QtOrvane::mayHoldSerializedValue(contents))
        return Qt::white;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvane.ini"));
    QFile file(path);
    // An invalid QColor stands for a temporary file that could not be written.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QColor();
    file.close();
    // QSettings files keys under [General] without a group, so "Color" finds them there.
    const QColor color(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Color")).toString());
    // A missing key or a value QColor cannot parse gives white.
    return color.isValid() ? color : QColor(Qt::white);
}

// What settings mode should leave: the toolkit's own rewrite of the file with the
// colour set, or a fresh file in place of one it must not read.
QByteArray tst_BadSettingsFiles::savedAfter(const QByteArray &contents)
{
    // name() gives the #rrggbb form, for example #00ff00.
    const QString name = colorOf(contents).name();
    if (QtOrvane::mayHoldSerializedValue(contents))
        return "[General]\nColor=" + name.toLatin1() + "\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvane.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QByteArray();
    file.close();
    // The temporary QSettings is destroyed at the end of this statement, which writes the change
    // to disk before the read below.
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("Color"), name);
    // Reopens the same, now closed, QFile for reading.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every lit pixel must be the colour, or a darker shade of it at a dot's edge, and
// the first dot must show; it is due after half a second, later where the program
// starts slowly.
QString tst_BadSettingsFiles::dotsProblem(quint64 window, const QColor &expected)
{
    // Eight seconds in all, with a screenshot every half second.
    QDeadlineTimer deadline(8000);
    int exact = 0;
    do {
        QThread::msleep(500);
        const QImage shot = SaverProcess::screenshot(window);
        if (shot.isNull())
            return QStringLiteral("no screenshot");
        exact = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                // Any channel more than 6 above the expected one fails at once. Darker edges pass,
                // but with #00ff00 expected, a pixel with red 10 fails.
                if (qRed(p) > expected.red() + 6 || qGreen(p) > expected.green() + 6
                    || qBlue(p) > expected.blue() + 6)
                    return QStringLiteral("pixel %1 at (%2, %3), dots should be %4")
                        .arg(QColor(p).name()).arg(x).arg(y).arg(expected.name());
                // The comparison adds 1 when the three channel gaps sum to 12 or less, so only
                // near-exact pixels count toward the 200.
                exact += qAbs(qRed(p) - expected.red()) + qAbs(qGreen(p) - expected.green())
                             + qAbs(qBlue(p) - expected.blue()) <= 12;
            }
        }
        // A dot is 11.8 pixels in radius; a black one cannot be seen.
        if (exact >= 200 || expected == Qt::black)
            return QString();
    } while (!deadline.hasExpired());
    // Reports the count from the last screenshot.
    return QStringLiteral("only %1 pixels of %2").arg(exact).arg(expected.name());
}

QString tst_BadSettingsFiles::checkRun(SaverProcess &saver, bool settingsMode, bool writable,
                                       const QByteArray &contents, bool pixels)
{
    const QMap<QString, QByteArray> before = BadInputRun::folderContents(saver.folder());
    // Left empty in settings mode or when pixels is false; otherwise it checks dots for the colour
    // colorOf predicts.
    std::function<QString(quint64)> whileShown;
    if (pixels && !settingsMode)
        whileShown = [&contents](quint64 window) { return dotsProblem(window, colorOf(contents)); };
    const QString problem = BadInputRun::run(saver, {settingsMode ? "/c" : "/s"}, whileShown);
    if (!problem.isEmpty())
        return problem;

    // Full screen runs, and folders the program may not write, must stay exactly as before.
    QMap<QString, QByteArray> expected = before;
    if (settingsMode && writable) {
        const QByteArray saved = savedAfter(contents);
        if (saved.isEmpty())
            return QStringLiteral("cannot tell what to expect");
        // Built in the shape folderContents uses: the file's permissions in hexadecimal, " file ",
        // then the bytes. The permissions are read after the run, so only the contents are
        // predicted.
        expected[QStringLiteral("Orvane.ini")] = QByteArray::number(int(QFile::permissions(saver.iniPath())), 16)
                                                 + " file " + saved;
    }
    const QMap<QString, QByteArray> after = BadInputRun::folderContents(saver.folder());
    if (after == expected)
        return QString();
    const QByteArray ini = after.value(QStringLiteral("Orvane.ini"));
    // Shows at most 200 bytes of each, percent-encoding all but spaces and the listed characters.
    return QStringLiteral("the folder holds %1; Orvane.ini: %2 (%3 bytes), expected %4 (%5 bytes)")
        .arg(after.keys().join(QLatin1Char(' ')), QString::fromLatin1(ini.left(200).toPercentEncoding(" #[]=\n")))
        .arg(ini.size())
        .arg(QString::fromLatin1(expected.value(QStringLiteral("Orvane.ini")).left(200).toPercentEncoding(" #[]=\n")))
        .arg(expected.value(QStringLiteral("Orvane.ini")).size());
}

void tst_BadSettingsFiles::randomFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each row's files the same on every run.
    QTest::newRow("random bytes") << int(Bytes) << 70 << 1117u;
    QTest::newRow("truncated valid files") << int(Truncated) << 70 << 2317u;
    QTest::newRow("random lines") << int(Lines) << 130 << 3517u;
    QTest::newRow("long lines") << int(LongLines) << 12 << 4717u;
}

void tst_BadSettingsFiles::randomFiles()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(quint32, seed);
    qInfo("seed %u", seed);
    RandomText random(seed);
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        QByteArray contents = randomFile(random, Kind(kind));
        // Any backslash keeps a file from the toolkit's reader; half the files have none.
        if (i % 2)
            contents.replace('\\', '/');
        // Counts the files the program is expected to leave unread; the count is only logged.
        refused += QtOrvane::mayHoldSerializedValue(contents);
        // A third in settings mode, which writes; every fourth full screen run looks at the dots.
        const bool settingsMode = i % 3 == 2;
        SaverProcess saver;
        saver.writeIni(contents);
        const QString problem = checkRun(saver, settingsMode, true, contents, i % 4 == 0);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("case %1 (%2, %3 bytes): ")
                                                    .arg(i).arg(settingsMode ? "/c" : "/s").arg(contents.size())
                                                + QString::fromLatin1(contents.left(300).toPercentEncoding(" #[]=\n;@"))
                                                + "\n" + problem));
    }
    qInfo("%d of %d files left unread for fear of a serialized value", refused, count);
}

void tst_BadSettingsFiles::specialFiles_data()
{
    QTest::addColumn<QString>("special");
    QTest::addColumn<bool>("settingsMode");
    // Four specials, each in both modes, make eight rows.
    for (const char *special : {"10 MB of random bytes", "10 MB of random lines", "a folder", "unreadable, as nobody"}) {
        QTest::addRow("%s, /s", special) << QString::fromLatin1(special) << false;
        QTest::addRow("%s, /c", special) << QString::fromLatin1(special) << true;
    }
}

void tst_BadSettingsFiles::specialFiles()
{
    QFETCH(QString, special);
    QFETCH(bool, settingsMode);
    // One fixed seed for every special row.
    RandomText random(5917);
    SaverProcess saver;
    QByteArray contents;
    bool writable = true;
    // The huge files hold nothing that would keep them from the toolkit's reader.
    if (special.startsWith(QLatin1String("10 MB of random bytes"))) {
        // 10 << 20 is 10485760 bytes; replacing backslashes keeps the file open to the toolkit's
        // reader.
        contents = random.bytes(10 << 20).replace('\\', '/');
    } else if (special.startsWith(QLatin1String("10 MB of random lines"))) {
        while (contents.size() < 10 << 20) {
            const QByteArray line = randomLine(random) + endOfLine(random);
            // Skips single lines that would trip the check, for example a serialized value.
            if (!QtOrvane::mayHoldSerializedValue(line))
                contents += line;
        }
        // Breaks any such prefix still left in the joined file, so the check before the run holds.
        contents.replace("@Variant(", "@Variant ").replace("@DateTime(", "@DateTime ");
    } else if (special == QLatin1String("a folder")) {
        // A folder named Orvane.ini, with a subfolder so it is not empty.
        QVERIFY(QDir(saver.folder()).mkpath(QStringLiteral("Orvane.ini/inside")));
        writable = false;
    } else {
        if (::geteuid() != 0)
            QSKIP("needs root to run the program as another user");
        contents = "[General]\nColor=#00ff00\n";
        writable = false;
    }
    if (!contents.isEmpty())
        saver.writeIni(contents);
    if (special.startsWith(QLatin1String("unreadable"))) {
        // No permissions on the file. The folder gets owner rwx and others read and search only,
        // so nobody can see it but write nothing there.
        QVERIFY(QFile::setPermissions(saver.iniPath(), {}));
        QVERIFY(QFile::setPermissions(saver.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
        saver.runAs(QStringLiteral("nobody"));
        // Empty contents make colorOf predict white and savedAfter go unused, since writable is
        // false.
        contents.clear(); // what the program can read of it
    }
    QElapsedTimer clock;
    clock.start();
    // The huge files must reach the toolkit's reader, or the test would only cover the fallback.
    QVERIFY(!QtOrvane::mayHoldSerializedValue(contents));
    const QString problem = checkRun(saver, settingsMode, writable, contents, true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    qInfo("%lld ms", clock.elapsed());
}

QTEST_GUILESS_MAIN(tst_BadSettingsFiles)
#include "tst_badsettingsfiles.moc"
