/*
 * Pads the name's text before its first dot; a dotless name stays whole.
 */
#include "dialogs/grouptitle.h"

#include <QCoreApplication>

QString groupTitle()
{
    const QString name = QCoreApplication::applicationName();
    return QLatin1Char(' ') + name.section(QLatin1Char('.'), 0, 0) + QLatin1Char(' ');
}
