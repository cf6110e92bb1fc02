/*
 * Starts the real program in preview mode once per generated command line, with handle texts drawn
 * from nine families of malformed values or numbers that name no window. Each run must pass
 * BadInputRun::run and leave the folder as it was. A shown bystander window lives for the whole
 * test, so handles built from its id check whether high bits are dropped. Every data row fixes a
 * seed, which is printed, so a failing case can be replayed; any generated handle that
 * BadInputRun::namesWindow accepts is drawn again.
 */
#include "e2e/badinputrun.h"
#include "e2e/randomtext.h"
#include "e2e/xwindow.h"

#include <QtTest>

// The real program in preview mode with random handle texts that name no window:
// each run must end by itself at once, with exit code 0, no X error, and the
// settings file as it was.
class tst_BadHandles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomHandles_data();
    void randomHandles();

private:
    // Each enumerator selects one branch of commandLine's switch.
    enum Kind { Digits, Signed, Hexadecimal, Huge, Unicode, Blank, NoWindow, WiderThanAWindow, Missing };
    QList<QByteArray> commandLine(RandomText &random, Kind kind) const;

    // A shown window, which a handle must not lead into through stray bits.
    QScopedPointer<XWindow> bystander;
};

void tst_BadHandles::initTestCase()
{
    // An empty program path aborts every test function here, because the check sits in
    // initTestCase.
    QVERIFY(!SaverProcess::programPath().isEmpty());
    bystander.reset(new XWindow(QRect(700, 100, 300, 200)));
}

void tst_BadHandles::randomHandles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("seed");
    // The counts and seeds fix the exact sequence of cases for each row.
    QTest::newRow("digits") << int(Digits) << 30 << 1317u;
    QTest::newRow("signs and suffixes") << int(Signed) << 30 << 2517u;
    QTest::newRow("hexadecimal") << int(Hexadecimal) << 30 << 3717u;
    QTest::newRow("huge numbers") << int(Huge) << 25 << 4917u;
    QTest::newRow("Unicode and bytes") << int(Unicode) << 35 << 6117u;
    QTest::newRow("empty and blank") << int(Blank) << 20 << 7317u;
    QTest::newRow("32-bit numbers that are no window") << int(NoWindow) << 40 << 8517u;
    QTest::newRow("a window's id plus high bits") << int(WiderThanAWindow) << 20 << 9717u;
    QTest::newRow("handle missing") << int(Missing) << 10 << 10917u;
}

QList<QByteArray> tst_BadHandles::commandLine(RandomText &random, Kind kind) const
{
    // "/p" appears twice, so it is drawn two times in six. The others are other spellings of
    // preview.
    const QByteArray mode = random.pick(QList<QByteArray>{"/p", "/p", "/P", "-p", "xp", "/preview"});
    QByteArray handle;
    switch (kind) {
    case Digits:
        handle = random.digits(random.number(1, 40));
        break;
    case Signed:
        // Prefix, digits and suffix vary on their own, for example "+-" then "0042" then "e3".
        handle = random.pick(QList<QByteArray>{"+", "-", "--", "+-", "-0", " ", "\t", ""})
                 + random.digits(random.number(1, 12))
                 + random.pick(QList<QByteArray>{"", " ", "x", ".5", "e3", "\n", ",0", "L"});
        break;
    case Hexadecimal:
        handle = random.pick(QList<QByteArray>{"0x", "0X", "#", "x", "", "0h", "&H"}) + random.hexDigits(random.number(1, 16));
        break;
    case Huge:
        handle = random.pick(QList<QByteArray>{"9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                                "-9223372036854775809", "18446744073709551615", "18446744073709551616",
                                                "4294967295", "4294967296", "-4294967296", "-1", "2147483648"});
        break;
    case Unicode:
        // Digits of other scripts too, which a decimal reading must not take.
        handle = random.chance(30) ? QString::fromUtf8("\u0663\u0664\u0665\uff11\uff12").toUtf8()
                 : random.chance(50) ? random.unicode(random.number(1, 20))
                                     : random.bytes(random.number(1, 30));
        break;
    case Blank:
        handle = random.pick(QList<QByteArray>{"", " ", "\t", "\n", "\r\n", "   ", "\xc2\xa0", "\xe2\x80\x83", "\v\f"});
        break;
    case NoWindow:
        // Doubling a number in [1, 0x7ffffffe] and adding 0 or 1 gives 2 to 0xfffffffd, which fits
        // in 32 bits. Values that happen to name a window are drawn again in randomHandles.
        handle = QByteArray::number(quint32(random.number(1, 0x7ffffffe)) * 2u + quint32(random.number(0, 1)));
        break;
    case WiderThanAWindow:
        // Adds a nonzero multiple of 2^32 to the bystander's id, so the low 32 bits still name it.
        // For id 0x1200005 and multiplier 1, the handle is 0x101200005. Reading it cut to 32 bits
        // would reach the shown window.
        handle = QByteArray::number(qint64(bystander->id()) + (qint64(random.number(1, 0x7fffffff - 1)) << 32));
        break;
    case Missing:
        // Only the mode: no handle and nothing after it.
        return {mode};
    }
    QList<QByteArray> arguments{mode, handle};
    // Now and then something after the handle, which plays no part.
    if (random.chance(20))
        arguments.append(random.pick(QList<QByteArray>{"/s", "/c", "1234", "", "--"}));
    return arguments;
}

void tst_BadHandles::randomHandles()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(quint32, seed);
    qInfo("seed %u", seed);
    RandomText random(seed);
    qint64 longest = 0;
    for (int i = 0; i < count; ++i) {
        QList<QByteArray> arguments = commandLine(random, Kind(kind));
        // A handle that names a real window would make a real preview.
        while (BadInputRun::namesWindow(BadInputRun::argumentsSeen(arguments).value(2)))
            arguments = commandLine(random, Kind(kind));
        const QString failure = QStringLiteral("case %1: %2\n").arg(i).arg(BadInputRun::printable(arguments));

        SaverProcess saver;
        // The file is written before the snapshot, so any rewrite by the program shows as a change
        // below.
        saver.writeIni("[General]\nColor=#00ff00\n");
        const QMap<QString, QByteArray> before = BadInputRun::folderContents(saver.folder());
        QElapsedTimer clock;
        clock.start();
        const QString problem = BadInputRun::run(saver, arguments);
        // Only logged; no bound on time is checked in this function.
        longest = qMax(longest, clock.elapsed());
        QVERIFY2(problem.isEmpty(), qPrintable(failure + problem));
        // The file is compared by its folderContents entry, so a change to contents or permissions
        // fails.
        QVERIFY2(BadInputRun::folderContents(saver.folder()) == before, qPrintable(failure + "folder changed"));
    }
    qInfo("the longest run took %lld ms", longest);
}

QTEST_GUILESS_MAIN(tst_BadHandles)
#include "tst_badhandles.moc"
