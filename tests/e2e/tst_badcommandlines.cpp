#include "e2e/badinputrun.h"
#include "e2e/randomtext.h"

#include "app/modeletter.h"

#include <QtTest>

// The real program started with hundreds of random command lines, as a hostile user
// would type them: each run must end by its mode's rule with exit code 0, and only
// settings mode may write the settings file.
class tst_BadCommandLines : public QObject
{
    Q_OBJECT

private slots:
    void randomCommandLines_data();
    void randomCommandLines();

private:
    enum Kind { Bytes, Unicode, Long, Many };
    static QList<QByteArray> commandLine(RandomText &random, Kind kind);
    static QByteArray argument(RandomText &random, Kind kind);
};

void tst_BadCommandLines::randomCommandLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("random bytes") << int(Bytes) << 110 << 1217u;
    QTest::newRow("random Unicode") << int(Unicode) << 110 << 2417u;
    QTest::newRow("very long arguments") << int(Long) << 30 << 3617u;
    QTest::newRow("many arguments") << int(Many) << 30 << 4817u;
}

QByteArray tst_BadCommandLines::argument(RandomText &random, Kind kind)
{
    // Now and then one of the texts that mean something to the program or the shell.
    static const QList<QByteArray> tricky = {
        "", " ", "\t", "/", "-", "--", "/s", "/S", "-s", "/p", "/P", "/c", "/c:1234", "/a", "//s",
        "0", "-1", "18446744073709551616", "0x10", "%s%n", "$HOME", "`id`", "*", "\n", "\r\n",
    };
    if (random.chance(10))
        return random.pick(tricky);
    switch (kind) {
    case Bytes:
        return random.bytes(random.number(0, 40));
    case Unicode:
        return random.unicode(random.number(0, 30));
    case Long:
        // An argument may hold up to 128 KiB with its terminating NUL.
        return random.chance(50) ? random.bytes(random.number(1000, 131071))
                                 : random.unicode(random.number(1000, 30000));
    case Many:
        return random.chance(50) ? random.bytes(random.number(0, 12)) : random.unicode(random.number(0, 4));
    }
    return QByteArray();
}

QList<QByteArray> tst_BadCommandLines::commandLine(RandomText &random, Kind kind)
{
    const int count = kind == Many ? random.number(1000, 15000)
                    : kind == Long ? random.number(1, 6) : random.number(0, 6);
    QList<QByteArray> arguments;
    while (arguments.size() < count) {
        const QByteArray next = argument(random, kind);
        if (!BadInputRun::isToolkitOption(next))
            arguments.append(next);
    }
    // Steer a third each to full screen and preview: a random second character is
    // hardly ever a mode letter. The first character stays random.
    const int steer = random.number(0, 2);
    if (steer < 2 && !arguments.isEmpty()) {
        QByteArray &first = arguments.first();
        if (first.size() < 2)
            first = random.bytes(1) + " ";
        first[1] = random.pick(QList<char>{steer ? 'p' : 's', steer ? 'P' : 'S'});
    }
    return arguments;
}

void tst_BadCommandLines::randomCommandLines()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(quint32, seed);
    qInfo("seed %u", seed);
    RandomText random(seed);
    QMap<QChar, int> modes;
    for (int i = 0; i < count; ++i) {
        QList<QByteArray> arguments = commandLine(random, Kind(kind));
        QStringList seen = BadInputRun::argumentsSeen(arguments);
        // A preview handle that names a real window would make a real preview.
        while (modeLetter(seen) == QLatin1Char('p') && BadInputRun::namesWindow(seen.value(2))) {
            arguments = commandLine(random, Kind(kind));
            seen = BadInputRun::argumentsSeen(arguments);
        }
        const QChar mode = modeLetter(seen);
        ++modes[mode];
        const QString failure = QStringLiteral("case %1: %2\n").arg(i).arg(BadInputRun::printable(arguments));

        SaverProcess saver;
        const QString problem = BadInputRun::run(saver, arguments);
        QVERIFY2(problem.isEmpty(), qPrintable(failure + problem));

        // Only settings mode writes the file: the colour it loaded, white as there was none.
        QMap<QString, QByteArray> after = BadInputRun::folderContents(saver.folder());
        const QByteArray ini = after.take(QStringLiteral("Orvane.ini"));
        QCOMPARE(after.keys(), QStringList{QStringLiteral("Orvane.scr")});
        if (mode == QLatin1Char('s') || mode == QLatin1Char('p'))
            QVERIFY2(ini.isEmpty(), qPrintable(failure + "wrote " + ini));
        else
            QVERIFY2(ini.endsWith(" file [General]\nColor=#ffffff\n"), qPrintable(failure + "wrote " + ini));
    }
    qInfo("full screen %d, preview %d, settings %d", modes.value(QLatin1Char('s')), modes.value(QLatin1Char('p')),
          count - modes.value(QLatin1Char('s')) - modes.value(QLatin1Char('p')));
}

QTEST_GUILESS_MAIN(tst_BadCommandLines)
#include "tst_badcommandlines.moc"
