#ifndef MODELETTER_H
#define MODELETTER_H

#include <QChar>
#include <QStringList>

// The mode letter of a command line: the lower-cased second character of the
// first argument ('s' full screen, 'p' preview), or a null QChar when there is none.
QChar modeLetter(const QStringList &arguments);

#endif // MODELETTER_H
