#include "animation/qtorvane.h"

#include <QtTest>

// The dot colour in Orvane.ini beside the executable: this test's own folder.
class tst_SettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadAndSave_data();
    void loadAndSave();
    void widgetsCreateNoFile();
    void saveWithoutAFileWritesTwoLines();
    void savedColorReachesTheNextWidget();

private:
    QString iniPath() const { return QCoreApplication::applicationDirPath() + "/Orvane.ini"; }
    void write(const QByteArray &contents) const;
    QByteArray read() const;
};

void tst_SettingsFile::init()
{
    QFile::remove(iniPath());
}

void tst_SettingsFile::cleanup()
{
    QFile::remove(iniPath());
}

void tst_SettingsFile::write(const QByteArray &contents) const
{
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.flush();
    // QSettings caches a file by size and time; two files of one size written in the
    // same clock tick would look alike to it, so give every file a time of its own.
    static int written = 0;
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - ++written),
                     QFileDevice::FileModificationTime);
}

QByteArray tst_SettingsFile::read() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_SettingsFile::loadAndSave_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QRgb>("dots");
    QTest::addColumn<QString>("saved");

    QTest::newRow("no file") << false << QByteArray() << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("#00ff00") << true << QByteArray("[General]\nColor=#00ff00\n") << QRgb(0xff00ff00) << "#00ff00";
    QTest::newRow("CRLF") << true << QByteArray("[General]\r\nColor=#00ff00\r\n") << QRgb(0xff00ff00) << "#00ff00";
    QTest::newRow("red") << true << QByteArray("[General]\nColor=red\n") << QRgb(0xffff0000) << "#ff0000";
    QTest::newRow("#FF8000") << true << QByteArray("[General]\nColor=#FF8000\n") << QRgb(0xffff8000) << "#ff8000";
    // Alpha comes first and is dropped when drawing and saving.
    QTest::newRow("#80ff0000") << true << QByteArray("[General]\nColor=#80ff0000\n") << QRgb(0x80ff0000) << "#ff0000";
    QTest::newRow("transparent") << true << QByteArray("[General]\nColor=transparent\n") << QRgb(0x00000000) << "#000000";
    // Values that are no colour keep white: black dots would be invisible on black.
    QTest::newRow("no Color key") << true << QByteArray("[General]\nOther=1\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("Color in another section") << true << QByteArray("[Other]\nColor=#00ff00\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("empty value") << true << QByteArray("[General]\nColor=\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("not-a-colour") << true << QByteArray("[General]\nColor=not-a-colour\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("a list") << true << QByteArray("[General]\nColor=#00ff00, #ff0000\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("empty file") << true << QByteArray() << QRgb(0xffffffff) << "#ffffff";

    QRandomGenerator random(20261217);
    QByteArray noise(4096, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    QTest::newRow("random bytes") << true << noise << QRgb(0xffffffff) << "#ffffff";
}

void tst_SettingsFile::loadAndSave()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, contents);
    QFETCH(QRgb, dots);
    QFETCH(QString, saved);

    if (exists)
        write(contents);
    QtOrvane widget;
    QCOMPARE(widget.settingsPath(), iniPath());
    QVERIFY(widget.color.isValid());
    QCOMPARE(widget.color.rgba(), dots);

    widget.saveColor();
    const QSettings settings(iniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("Color").toString(), saved);
}

void tst_SettingsFile::widgetsCreateNoFile()
{
    {
        QtOrvane first;
        QtOrvane second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
    }
    QVERIFY(!QFile::exists(iniPath()));
}

void tst_SettingsFile::saveWithoutAFileWritesTwoLines()
{
    QtOrvane widget;
    widget.saveColor();
    QCOMPARE(read(), QByteArray("[General]\nColor=#ffffff\n"));
}

void tst_SettingsFile::savedColorReachesTheNextWidget()
{
    write("[General]\nColor=#FF8000\n");
    {
        QtOrvane widget;
        widget.color = QColor(QStringLiteral("#123456"));
        widget.saveColor();
    }
    QCOMPARE(read(), QByteArray("[General]\nColor=#123456\n"));
    QtOrvane next;
    QCOMPARE(next.color, QColor(0x12, 0x34, 0x56));
}

QTEST_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
