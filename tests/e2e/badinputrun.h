#ifndef BADINPUTRUN_H
#define BADINPUTRUN_H

#include "e2e/saverprocess.h"

#include <QMap>

#include <functional>

// One run of the real program on hostile input: started with raw argument bytes,
// ended the way its mode ends, and checked for a clean exit.
class BadInputRun
{
public:
    // How long a preview without a valid host window may live, from its start; a
    // sanitizer build starts several times more slowly.
    static int previewLimit();

    // The arguments as the program's QCoreApplication::arguments() will give them,
    // entry 0 being the program.
    static QStringList argumentsSeen(const QList<QByteArray> &arguments);
    // The toolkit takes its own options (with one or two dashes) away from the
    // program, and an invalid -platform or -display ends the process before the
    // program runs: random arguments must not be one of them.
    static bool isToolkitOption(const QByteArray &argument);
    // True when a preview handle text names a window on the X server: X window ids
    // have 32 bits, and the handle is read as a decimal number.
    static bool namesWindow(const QString &handle);
    // The arguments escaped for a failure message, long ones shortened.
    static QString printable(const QList<QByteArray> &arguments);

    // Starts the program and ends it by its mode's rule: full screen by Escape on
    // its window, settings by Escape on the "Settings" dialog, preview (which here
    // never has a valid host) by itself within previewLimit(). Returns what went
    // wrong (including the program's output), or an empty string. A check given as
    // whileShown looks at the window before the Escape and returns its own problem.
    static QString run(SaverProcess &saver, const QList<QByteArray> &arguments,
                       const std::function<QString(quint64 window)> &whileShown = {});

    // The entries of a folder, hidden ones too, each with its kind, permissions and,
    // for a file, contents; to tell whether a run touched it.
    static QMap<QString, QByteArray> folderContents(const QString &folder);

private:
    static QString escapeOn(SaverProcess &saver, const QString &title,
                            const std::function<QString(quint64)> &whileShown);
    static QString exitProblem(SaverProcess &saver, qint64 pid);
};

#endif // BADINPUTRUN_H
