/*
 * Runs the saver with unusual command lines and judges how each run ended. run computes the mode
 * the program will see with the same modeLetter, then starts the process. It waits for a preview
 * to end by itself; otherwise it finds the window and sends Escape. It then checks the exit
 * status, the exit code and printed alarms. A problem comes back as text with the tail of the
 * output, and an empty string means the run passed. The other helpers classify or print arguments
 * and describe a folder.
 */
#include "e2e/badinputrun.h"

#include "app/modeletter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

int BadInputRun::previewLimit()
{
    // Preview runs get 10000 ms instead of 2500 when ORVANE_TEST_PRELOAD is set.
    return qEnvironmentVariableIsSet("ORVANE_TEST_PRELOAD") ? 10000 : 2500;
}

QStringList BadInputRun::argumentsSeen(const QList<QByteArray> &arguments)
{
    // The program path stands in for argument 0, so modeLetter reads index 1 just as the saver
    // will.
    QStringList seen{SaverProcess::programPath()};
    for (const QByteArray &argument : arguments)
        seen.append(QString::fromLocal8Bit(argument));
    return seen;
}

bool BadInputRun::isToolkitOption(const QByteArray &argument)
{
    static const QList<QByteArray> names = {
        "platform", "platformpluginpath", "platformtheme", "qwindowgeometry", "geometry",
        "qwindowtitle", "title", "qwindowicon", "icon", "plugin", "reverse", "session",
        "testability", "style", "stylesheet", "qdevel", "qdebug", "widgetcount", "display",
        "name", "nograb", "dograb", "visual", "qmljsdebugger",
    };
    QByteArray name = argument;
    // One dash of a double-dash form is dropped, so "--style=x" becomes "-style=x", then "style",
    // which is listed; a name with no dash is no option.
    if (name.startsWith("--"))
        name.remove(0, 1);
    if (!name.startsWith('-'))
        return false;
    // "-style=NAME" and the like are options too.
    name = name.mid(1).split('=').first();
    return names.contains(name);
}

bool BadInputRun::namesWindow(const QString &handle)
{
    // Non-numeric text parses as 0 and fails the first test; ids above 32 bits are refused before
    // the window lookup.
    const qint64 id = handle.toLongLong(nullptr, 10);
    return id > 0 && id <= 0xffffffff && SaverProcess::windowExists(quint64(id));
}

QString BadInputRun::printable(const QList<QByteArray> &arguments)
{
    QStringList shown;
    for (const QByteArray &argument : arguments) {
        // Only the first 60 bytes are shown. Bytes outside printable ASCII, quotes and backslashes
        // appear as \xNN (a tab as \x09), and a longer argument is followed by its full byte
        // count.
        const QByteArray head = argument.left(60);
        QString text = QStringLiteral("\"");
        for (char c : head) {
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
                text += QLatin1Char(c);
            else
                text += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        }
        text += QLatin1Char('"');
        if (argument.size() > head.size())
            text += QStringLiteral("...(%1 bytes)").arg(argument.size());
        shown.append(text);
        // With ten or more arguments only eight are shown, then the total; with nine or fewer all
        // are shown.
        if (shown.size() == 8 && arguments.size() > 9) {
            shown.append(QStringLiteral("...(%1 arguments)").arg(arguments.size()));
            break;
        }
    }
    return shown.join(QLatin1Char(' '));
}

QString BadInputRun::run(SaverProcess &saver, const QList<QByteArray> &arguments,
                         const std::function<QString(quint64)> &whileShown)
{
    const QChar mode = modeLetter(argumentsSeen(arguments));
    QElapsedTimer clock;
    clock.start();
    if (!saver.startRaw(arguments))
        return QStringLiteral("did not start");
    const qint64 pid = saver.pid();
    QString problem;
    if (mode == QLatin1Char('p')) {
        // The limit counts from before the start, so start-up time uses part of it; qMax keeps the
        // wait at zero or more.
        saver.waitForExit(int(qMax<qint64>(0, previewLimit() - clock.elapsed())));
        if (saver.isRunning())
            problem = QStringLiteral("preview mode did not end by itself within %1 ms").arg(previewLimit());
    } else {
        // Full-screen mode accepts any window title; every other mode must open the window titled
        // Settings.
        problem = escapeOn(saver, mode == QLatin1Char('s') ? QString() : QStringLiteral("Settings"), whileShown);
    }
    // Exit checks run only when the run went well; otherwise the process is killed.
    if (problem.isEmpty())
        problem = exitProblem(saver, pid);
    else
        saver.kill();
    // Only the last 3000 characters of output are appended, and a missing mode shows as '-'.
    if (!problem.isEmpty())
        problem += QStringLiteral("; mode '%1'; output:\n").arg(mode.isNull() ? QChar('-') : mode)
                   + QString::fromLocal8Bit(saver.output().right(3000));
    return problem;
}

QString BadInputRun::escapeOn(SaverProcess &saver, const QString &title,
                              const std::function<QString(quint64)> &whileShown)
{
    // A missing window after 30000 ms is told apart by whether the process still runs.
    const QList<quint64> windows = saver.waitForWindows(1, 30000);
    if (windows.isEmpty())
        return saver.isRunning() ? QStringLiteral("no window") : QStringLiteral("ended without a window");
    const quint64 window = windows.first();
    if (!title.isEmpty() && SaverProcess::windowName(window) != title)
        return QStringLiteral("the window is \"%1\", not \"%2\"").arg(SaverProcess::windowName(window), title);
    if (whileShown) {
        const QString problem = whileShown(window);
        if (!problem.isEmpty())
            return problem;
    }
    // A key press can be lost while the window is still settling; a user would press again.
    for (int attempt = 0; attempt < 3 && saver.isRunning(); ++attempt) {
        // At most three rounds of focus, Escape and a 5000 ms wait, stopping once the process has
        // ended.
        SaverProcess::focus(window);
        SaverProcess::key(QStringLiteral("Escape"));
        saver.waitForExit(5000);
    }
    return saver.isRunning() ? QStringLiteral("Escape did not end it") : QString();
}

QString BadInputRun::exitProblem(SaverProcess &saver, qint64 pid)
{
    if (saver.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("crashed");
    if (saver.exitCode() != 0)
        return QStringLiteral("exit code %1").arg(saver.exitCode());
    // X errors, uncaught exceptions and sanitizer reports are printed even where the
    // process gets to exit normally. Only the program's own sanitizer reports count:
    // helpers that the sound library forks share the output.
    const QList<QByteArray> alarms = {"XCB error", "X Error", "terminate called", "runtime error",
                                      "==" + QByteArray::number(pid) + "==ERROR"};
    // The ERROR marker carries this pid, for example ==4242==ERROR for pid 4242, so reports from
    // forked helpers with other pids are skipped. The first alarm found is reported.
    const QByteArray output = saver.output();
    for (const QByteArray &alarm : alarms)
        if (output.contains(alarm))
            return QStringLiteral("printed \"%1\"").arg(QLatin1String(alarm));
    return QString();
}

QMap<QString, QByteArray> BadInputRun::folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    // Hidden and system entries are included. Each name maps to its permission bits in hex, then
    // either "folder" with the names one level down joined by '/', or "file" with the whole
    // contents.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        QByteArray &described = contents[entry.fileName()];
        described = QByteArray::number(int(entry.permissions()), 16) + ' ';
        if (entry.isDir()) {
            described += "folder " + folderContents(entry.filePath()).keys().join(QLatin1Char('/')).toUtf8();
        } else {
            QFile file(entry.filePath());
            // An unopenable file is recorded as unreadable, so it stays distinct from an empty
            // one.
            described += file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : QByteArray("unreadable");
        }
    }
    return contents;
}
