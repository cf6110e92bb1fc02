/*
 * Tests how QtOrvane loads and saves the dot colour in Orvane.ini beside the executable. A file is
 * written by hand before a widget is built; the widget reads the colour when constructed, and
 * saveColor writes it back. The saved result is then read through QSettings or as raw bytes.
 * mayHoldSerializedValue is compared with what QSettings really deserializes, and a file it
 * refuses is neither read nor kept. init and cleanup delete the file, so each test starts with
 * none.
 */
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
    void serializedValues_data();
    void serializedValues();
    void fileWithSerializedValueIsReplaced();

private:
    QString iniPath() const { return QCoreApplication::applicationDirPath() + "/Orvane.ini"; }
    void write(const QByteArray &contents) const;
    QByteArray read() const;
    static QByteArray streamed(QDataStream::Version version, const QVariant &value);
};

// A value as the toolkit's INI format stores it in binary after "@Variant(".
QByteArray tst_SettingsFile::streamed(QDataStream::Version version, const QVariant &value)
{
    // The bytes of a QVariant in QDataStream format at the given version, used to build binary
    // entries around a harmless number.
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << value;
    return data;
}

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
    // An hour back, plus one more second for each call, keeps every written file's time distinct.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - ++written),
                     QFileDevice::FileModificationTime);
}

QByteArray tst_SettingsFile::read() const
{
    QFile file(iniPath());
    // A missing file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_SettingsFile::loadAndSave_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QRgb>("dots");
    QTest::addColumn<QString>("saved");

    // dots is the loaded colour as ARGB; saved is what QSettings reads back after saveColor,
    // always as #rrggbb.
    QTest::newRow("no file") << false << QByteArray() << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("#00ff00") << true << QByteArray("[General]\nColor=#00ff00\n") << QRgb(0xff00ff00) << "#00ff00";
    // Windows line ends load the same as plain ones.
    QTest::newRow("CRLF") << true << QByteArray("[General]\r\nColor=#00ff00\r\n") << QRgb(0xff00ff00) << "#00ff00";
    // A colour name is accepted and saved in hex.
    QTest::newRow("red") << true << QByteArray("[General]\nColor=red\n") << QRgb(0xffff0000) << "#ff0000";
    QTest::newRow("#FF8000") << true << QByteArray("[General]\nColor=#FF8000\n") << QRgb(0xffff8000) << "#ff8000";
    // Alpha comes first and is dropped when drawing and saving.
    QTest::newRow("#80ff0000") << true << QByteArray("[General]\nColor=#80ff0000\n") << QRgb(0x80ff0000) << "#ff0000";
    // Fully transparent loads as ARGB 0 and saves as black, the alpha being dropped.
    QTest::newRow("transparent") << true << QByteArray("[General]\nColor=transparent\n") << QRgb(0x00000000) << "#000000";
    // Values that are no colour keep white: black dots would be invisible on black.
    QTest::newRow("no Color key") << true << QByteArray("[General]\nOther=1\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("Color in another section") << true << QByteArray("[Other]\nColor=#00ff00\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("empty value") << true << QByteArray("[General]\nColor=\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("not-a-colour") << true << QByteArray("[General]\nColor=not-a-colour\n") << QRgb(0xffffffff) << "#ffffff";
    // A comma makes QSettings read a list, which is no colour, so white stays.
    QTest::newRow("a list") << true << QByteArray("[General]\nColor=#00ff00, #ff0000\n") << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("empty file") << true << QByteArray() << QRgb(0xffffffff) << "#ffffff";

    // A fixed seed makes the random file identical on every run.
    QRandomGenerator random(20261217);
    QByteArray noise(4096, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    QTest::newRow("random bytes") << true << noise << QRgb(0xffffffff) << "#ffffff";

    // A list that claims 2^31 - 1 entries: the toolkit would try to reserve 16 GB and
    // abort. Such a file is not read, and a save replaces it.
    const QByteArray hugeList = "@Variant(" + QByteArray("\0\0\0\x09\x7f\xff\xff\xff", 8) + ")";
    // Any such entry makes the whole file ignored, even a valid Color beside it, as this row and
    // the next two show.
    QTest::newRow("huge list as Color")
        << true << "[General]\nColor=" + hugeList + "\n" << QRgb(0xffffffff) << "#ffffff";
    // The same bytes written in the INI's escaped form, beside a valid Color.
    QTest::newRow("huge list, escaped, beside Color")
        << true << QByteArray("[General]\nColor=#00ff00\nx=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n")
        << QRgb(0xffffffff) << "#ffffff";
    QTest::newRow("huge list in another section")
        << true << "[Other]\nx=" + hugeList + "\n[General]\nColor=#00ff00\n" << QRgb(0xffffffff) << "#ffffff";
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
    // The path the widget uses is the one these tests write.
    QCOMPARE(widget.settingsPath(), iniPath());
    // Whatever the file holds, the loaded colour is valid.
    QVERIFY(widget.color.isValid());
    QCOMPARE(widget.color.rgba(), dots);

    // Saving also replaces a file that was refused.
    widget.saveColor();
    const QSettings settings(iniPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("Color").toString(), saved);
}

void tst_SettingsFile::widgetsCreateNoFile()
{
    {
        // Building, showing and destroying widgets writes nothing; only saveColor does.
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
    // Byte for byte: the [General] section and one Color line in lower-case hex.
    QCOMPARE(read(), QByteArray("[General]\nColor=#ffffff\n"));
}

void tst_SettingsFile::savedColorReachesTheNextWidget()
{
    // An existing colour is overwritten, and the next widget loads the saved one.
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

void tst_SettingsFile::serializedValues_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("deserialized");

    // The number 5 streamed as a QVariant, placed in the binary entries below.
    const QByteArray five = streamed(QDataStream::Qt_4_0, 5);
    QTest::newRow("the program's own file") << QByteArray("[General]\nColor=#00ff00\n") << false << false;
    // @Rect, @ByteArray, @Invalid and an at sign inside an ordinary value are all accepted.
    QTest::newRow("other values with at signs")
        << QByteArray("[General]\nColor=red\nr=@Rect(1 2 3 4)\nb=@ByteArray(5)\ni=@Invalid()\nm=me@example.org\n")
        << false << false;
    // refused is what mayHoldSerializedValue must return; deserialized is whether QSettings really
    // turns the file into the number 5.
    QTest::newRow("@Variant") << "[General]\nx=@Variant(" + five + ")\n" << true << true;
    QTest::newRow("@DateTime") << "x=@DateTime(" + streamed(QDataStream::Qt_5_6, 5) + ")\n" << true << true;
    // A quoted piece inside the type name, which the row expects QSettings still to deserialize.
    QTest::newRow("quotes inside the name") << "x=@Var\"iant(\"" + five + ")\n" << true << true;
    // As the second item of a list, so the list holds 5.
    QTest::newRow("second item of a list") << "x=a, @Variant(" + five + ")\n" << true << true;
    QTest::newRow("in another section") << "[Other]\nx=@Variant(" + five + ")\n" << true << true;
    // The at sign written as a hex escape still deserializes.
    QTest::newRow("at sign escaped") << "x=\\x40Variant(" + five + ")\n" << true << true;
    // Escapes could spell one in too many ways: any backslash is taken for one.
    QTest::newRow("a backslash") << QByteArray("[General]\nColor=\\x23ff0000\n") << true << false;
}

// Files that the toolkit would turn into a binary object must be refused; the
// toolkit itself tells which ones it deserializes, here with a harmless number.
void tst_SettingsFile::serializedValues()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, refused);
    QFETCH(bool, deserialized);
    // Checked first on the bytes alone, without touching the disk.
    QCOMPARE(QtOrvane::mayHoldSerializedValue(contents), refused);

    write(contents);
    const QSettings settings(iniPath(), QSettings::IniFormat);
    bool number = false;
    // Any key that comes back as an Int, or as a list holding 5, shows that QSettings deserialized
    // the binary entry.
    for (const QString &key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        number = number || value.userType() == QMetaType::Int
                 || (value.userType() == QMetaType::QVariantList && value.toList().contains(5));
    }
    QCOMPARE(number, deserialized);
}

void tst_SettingsFile::fileWithSerializedValueIsReplaced()
{
    // A valid Color beside a binary entry: the file is refused, and saving writes a fresh one that
    // keeps only Color.
    write("[General]\nColor=#00ff00\nx=@Variant(" + streamed(QDataStream::Qt_4_0, 5) + ")\n");
    QtOrvane widget;
    widget.color = QColor(QStringLiteral("#123456"));
    widget.saveColor();
    QCOMPARE(read(), QByteArray("[General]\nColor=#123456\n"));
}

QTEST_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
