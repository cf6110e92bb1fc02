/*
 * Table-tests QtPreview::hostFromText, which reads a window id given as text. Only plain decimal
 * digits within the signed 64-bit range give a value. Overflow, hexadecimal forms, letters,
 * fractions, and empty or null strings all give 0.
 */
#include "windows/qtpreview.h"

#include <QtTest>

class tst_QtPreview : public QObject
{
    Q_OBJECT

private slots:
    void hostFromText_data();
    void hostFromText();
};

void tst_QtPreview::hostFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("host");

    QTest::newRow("decimal") << "12582913" << quint64(12582913);
    // This is the largest signed 64-bit value; one more already gives 0.
    QTest::newRow("largest") << "9223372036854775807" << quint64(9223372036854775807);
    QTest::newRow("one past the largest") << "9223372036854775808" << quint64(0);
    QTest::newRow("far beyond") << "99999999999999999999" << quint64(0);
    QTest::newRow("0x prefix") << "0x1234" << quint64(0);
    QTest::newRow("hexadecimal digits") << "c00001" << quint64(0);
    QTest::newRow("empty") << "" << quint64(0);
    QTest::newRow("null") << QString() << quint64(0);
    QTest::newRow("letters") << "abc" << quint64(0);
    QTest::newRow("trailing letters") << "1234x" << quint64(0);
    QTest::newRow("fraction") << "12.5" << quint64(0);
}

void tst_QtPreview::hostFromText()
{
    QFETCH(QString, text);
    QFETCH(quint64, host);
    // The cast makes the result compare against the quint64 column.
    QCOMPARE(quint64(QtPreview::hostFromText(text)), host);
}

QTEST_GUILESS_MAIN(tst_QtPreview)
#include "tst_qtpreview.moc"
