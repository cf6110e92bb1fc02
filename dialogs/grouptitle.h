#ifndef GROUPTITLE_H
#define GROUPTITLE_H

#include <QString>

// The dialogs' group box title: the program's name with one blank on each side.
// The name is the application name up to its first dot, so Orvane.scr shows as
// "Orvane" on every platform (Qt on Linux keeps the whole file name).
QString groupTitle();

#endif // GROUPTITLE_H
