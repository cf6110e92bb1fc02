/*
 * Table-tests modeLetter() on whole argument lists, program name first. The rows show the rule:
 * only the first argument after the program name is read, and its second character is returned
 * lower-cased. A null QChar comes back when there is no such character, or when the lower-cased
 * character lies outside Latin-1.
 */
#include "app/modeletter.h"

#include <QtTest>

class tst_ModeLetter : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
};

void tst_ModeLetter::rule_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QChar>("letter");

    // The null character that stands for no mode.
    const QChar none;
    const QChar p('p');
    const QChar s('s');
    // Without an argument after the program name, or with no list at all, there is nothing to
    // read.
    QTest::newRow("no argument") << QStringList{"Orvane.scr"} << none;
    QTest::newRow("empty list") << QStringList{} << none;
    QTest::newRow("/s") << QStringList{"Orvane.scr", "/s"} << s;
    QTest::newRow("/S") << QStringList{"Orvane.scr", "/S"} << s;
    QTest::newRow("/p 1234") << QStringList{"Orvane.scr", "/p", "1234"} << p;
    QTest::newRow("/P 1234") << QStringList{"Orvane.scr", "/P", "1234"} << p;
    // The letter alone decides the result; a missing window number does not change it.
    QTest::newRow("/p alone") << QStringList{"Orvane.scr", "/p"} << p;
    QTest::newRow("/c") << QStringList{"Orvane.scr", "/c"} << QChar('c');
    QTest::newRow("/C") << QStringList{"Orvane.scr", "/C"} << QChar('c');
    QTest::newRow("/c:1234") << QStringList{"Orvane.scr", "/c:1234"} << QChar('c');
    QTest::newRow("/a") << QStringList{"Orvane.scr", "/a"} << QChar('a');
    QTest::newRow("-s") << QStringList{"Orvane.scr", "-s"} << s;
    // The first character is never checked, so any prefix works, not only a slash or a dash.
    QTest::newRow("xs") << QStringList{"Orvane.scr", "xs"} << s;
    QTest::newRow("sp 1234") << QStringList{"Orvane.scr", "sp", "1234"} << p;
    // A doubled slash has no special case: the second slash is returned as it is.
    QTest::newRow("//s") << QStringList{"Orvane.scr", "//s"} << QChar('/');
    QTest::newRow("/x") << QStringList{"Orvane.scr", "/x"} << QChar('x');
    // One character has no second one to take.
    QTest::newRow("s alone") << QStringList{"Orvane.scr", "s"} << none;
    QTest::newRow("empty first") << QStringList{"Orvane.scr", ""} << none;
    QTest::newRow("later /s ignored") << QStringList{"Orvane.scr", "x", "/s"} << none;
    QTest::newRow("later args ignored") << QStringList{"Orvane.scr", "/s", "/p", "1234"} << s;
    QTest::newRow("/sp") << QStringList{"Orvane.scr", "/sp"} << s;
    // Characters outside Latin-1 never name a mode, even where they lower-case to one.
    QTest::newRow("fullwidth S") << QStringList{"Orvane.scr", QString::fromUtf8("/\xef\xbc\xb3")} << none;
    QTest::newRow("long s") << QStringList{"Orvane.scr", QString::fromUtf8("/\xc5\xbf")} << none;
    // The Kelvin sign lower-cases into Latin-1, to a letter that names no mode.
    QTest::newRow("Kelvin sign") << QStringList{"Orvane.scr", QString::fromUtf8("/\xe2\x84\xaa")}
                                 << QChar('k');
    // Letters in Latin-1 beyond ASCII are lower-cased too; the expected value is the lower-case
    // form.
    QTest::newRow("Latin-1 A grave") << QStringList{"Orvane.scr", QString::fromUtf8("/\xc3\x80")}
                                     << QChar(0xe0);
    // Only the first UTF-16 unit after the slash is looked at, and a surrogate half is never in
    // Latin-1.
    QTest::newRow("surrogate pair") << QStringList{"Orvane.scr", QString::fromUtf8("/\xf0\x9f\x98\x80")}
                                    << none;
}

void tst_ModeLetter::rule()
{
    QFETCH(QStringList, arguments);
    QFETCH(QChar, letter);
    QCOMPARE(modeLetter(arguments), letter);
}

QTEST_APPLESS_MAIN(tst_ModeLetter)
#include "tst_modeletter.moc"
