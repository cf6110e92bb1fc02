/*
 * Builds random argument text of four kinds from the seeded generator, so the same seed yields the
 * same bytes.
 */
#include "e2e/randomtext.h"

#include <QPair>
#include <QString>

QByteArray RandomText::bytes(int length)
{
    QByteArray text(length, '\0');
    // Drawing from 1 to 255 leaves out NUL, which would end an argument early.
    for (char &c : text)
        c = char(number(1, 255));
    return text;
}

QByteArray RandomText::unicode(int characters)
{
    // Each range equally likely, whatever its size, so that the rare kinds come up.
    static const QList<QPair<char32_t, char32_t>> ranges = {
        {0x01, 0x7f}, {0x80, 0xff}, {0x100, 0x2ff}, {0x300, 0x36f}, {0x590, 0x6ff},
        {0x200b, 0x206f}, {0x4e00, 0x9fff}, {0xfe00, 0xfeff}, {0xfff0, 0xffff},
        {0x10000, 0x1ffff}, {0x1f300, 0x1faff}, {0xe0000, 0x10ffff},
    };
    QString text;
    for (int i = 0; i < characters; ++i) {
        // A range is chosen with equal chance first, then a code point uniformly within it.
        const QPair<char32_t, char32_t> &range = pick(ranges);
        // The upper bound gets +1 because bounded excludes it.
        const char32_t c = char32_t(random.bounded(quint32(range.first), quint32(range.second) + 1));
        text += QString::fromUcs4(&c, 1);
    }
    return text.toUtf8();
}

QByteArray RandomText::digits(int length)
{
    QByteArray text;
    for (int i = 0; i < length; ++i)
        text += char('0' + number(0, 9));
    return text;
}

QByteArray RandomText::hexDigits(int length)
{
    static const char hex[] = "0123456789abcdefABCDEF";
    QByteArray text;
    for (int i = 0; i < length; ++i)
        text += hex[number(0, 21)];
    return text;
}
