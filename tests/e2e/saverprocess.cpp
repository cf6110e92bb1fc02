#include "e2e/saverprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

SaverProcess::SaverProcess()
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    QFile::copy(programPath(), dir.filePath(QStringLiteral("Orvane.scr")));
}

SaverProcess::~SaverProcess()
{
    kill();
}

QString SaverProcess::programPath()
{
    return qEnvironmentVariable("ORVANE_SCR");
}

void SaverProcess::writeIni(const QByteArray &contents)
{
    QFile file(iniPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

QByteArray SaverProcess::readIni() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SaverProcess::launch(const QString &program, const QStringList &arguments)
{
    if (asUser.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=") + asUser, QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups"), program} + arguments);
}

bool SaverProcess::start(const QStringList &arguments)
{
    launch(dir.filePath(QStringLiteral("Orvane.scr")), arguments);
    return process.waitForStarted(10000);
}

bool SaverProcess::startRaw(const QList<QByteArray> &arguments)
{
    // QProcess passes text; bash reads the bytes NUL-separated from standard input and
    // then replaces itself with the program, which so keeps the process id.
    launch(QStringLiteral("bash"),
           {QStringLiteral("-c"), QStringLiteral("mapfile -d '' -t a && exec \"$0\" \"${a[@]}\" </dev/null"),
            dir.filePath(QStringLiteral("Orvane.scr"))});
    if (!process.waitForStarted(10000))
        return false;
    for (const QByteArray &argument : arguments) {
        process.write(argument);
        process.write("", 1);
    }
    process.closeWriteChannel();
    while (process.bytesToWrite() > 0)
        if (!process.waitForBytesWritten(10000))
            return false;
    return true;
}

bool SaverProcess::waitForExit(int msecs)
{
    if (isRunning() && !process.waitForFinished(msecs))
        return false;
    return process.exitStatus() == QProcess::NormalExit;
}

QByteArray SaverProcess::output()
{
    collected += process.readAll();
    return collected;
}

void SaverProcess::kill()
{
    if (!isRunning())
        return;
    process.kill();
    process.waitForFinished(5000);
}

QList<quint64> SaverProcess::waitForWindows(int count, int msecs) const
{
    QDeadlineTimer deadline(msecs);
    QList<quint64> windows;
    do {
        windows.clear();
        const QString found = tool(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(process.processId())});
        for (const QString &line : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            windows.append(line.trimmed().toULongLong());
        if (windows.size() >= count)
            return windows;
        QThread::msleep(50);
    } while (!deadline.hasExpired() && isRunning());
    return windows;
}

// The tools run without the sanitizer runtime that a sanitizer build preloads
// into the program under test.
static void startTool(QProcess &p, const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
}

QString SaverProcess::tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    startTool(p, program, arguments);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool SaverProcess::xdotool(const QStringList &arguments)
{
    QProcess p;
    startTool(p, QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

QString SaverProcess::windowName(quint64 window)
{
    return tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}).trimmed();
}

bool SaverProcess::windowExists(quint64 window)
{
    // xwininfo would wait for a click on a window to show.
    if (window == 0)
        return false;
    QProcess p;
    startTool(p, QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void SaverProcess::focus(quint64 window)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
}

void SaverProcess::key(const QString &keysym)
{
    xdotool({QStringLiteral("key"), keysym});
}

void SaverProcess::click(int button)
{
    xdotool({QStringLiteral("click"), QString::number(button)});
}

void SaverProcess::moveMouse(int x, int y)
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

QRect SaverProcess::geometry(quint64 window)
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    auto number = [&info](const char *label) {
        const QRegularExpression re(QLatin1String(label) + QLatin1String(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                 number("Width"), number("Height"));
}

quint64 SaverProcess::parentWindow(quint64 window)
{
    const QString tree = tool(QStringLiteral("xwininfo"), {QStringLiteral("-children"),
                                                          QStringLiteral("-id"), QString::number(window)});
    const QRegularExpression re(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)"));
    return re.match(tree).captured(1).toULongLong(nullptr, 16);
}

QImage SaverProcess::screenshot(quint64 window)
{
    QProcess p;
    startTool(p, QStringLiteral("import"), {QStringLiteral("-window"),
                                       window ? QString::number(window) : QStringLiteral("root"),
                                       QStringLiteral("png:-")});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}
