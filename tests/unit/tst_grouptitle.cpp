/*
 * Table-tests groupTitle(), which builds a group-box title from the application name. The rows
 * show the rule: the part before the first dot, with one space on each side.
 */
#include "dialogs/grouptitle.h"

#include <QCoreApplication>
#include <QtTest>

class tst_GroupTitle : public QObject
{
    Q_OBJECT

private slots:
    void title_data();
    void title();
};

void tst_GroupTitle::title_data()
{
    QTest::addColumn<QString>("applicationName");
    QTest::addColumn<QString>("title");

    QTest::newRow("Orvane.scr") << "Orvane.scr" << " Orvane ";
    QTest::newRow("several dots") << "a.b.c" << " a ";
    QTest::newRow("no dot") << "Orvane" << " Orvane ";
    QTest::newRow("blank inside kept") << "My Saver.scr" << " My Saver ";
    // With nothing before the dot, only the two spaces remain.
    QTest::newRow("leading dot") << ".scr" << "  ";
}

void tst_GroupTitle::title()
{
    QFETCH(QString, applicationName);
    QFETCH(QString, title);
    QCoreApplication::setApplicationName(applicationName);
    QCOMPARE(groupTitle(), title);
}

QTEST_APPLESS_MAIN(tst_GroupTitle)
#include "tst_grouptitle.moc"
