#include "app/modeletter.h"

QChar modeLetter(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return QChar();
    const QString &first = arguments.at(1);
    if (first.size() < 2)
        return QChar();
    const QChar letter = first.at(1).toLower();
    // Only Latin-1 letters can name a mode.
    if (letter.unicode() > 0xff)
        return QChar();
    return letter;
}
