/*
 * Runs a private copy of the program under test in a temporary folder and drives it through X. The
 * constructor copies the executable named by an environment variable there; start and startRaw
 * launch it, optionally under setpriv as another user. The window helpers find, focus, poke and
 * inspect its windows with xdotool, xwininfo, xprop and ImageMagick's import, each started by
 * startTool without LD_PRELOAD. Synchronisation goes through X itself: waitUntilHandled pings a
 * window over the test's own xcb connection and waitUntilHidden polls map states. output
 * accumulates the merged program output across calls, and the destructor kills a program still
 * running.
 */
#include "e2e/saverprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

// Last: Xlib defines macros (None, Bool, Status...) that clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

SaverProcess::SaverProcess()
{
    // Merging stdout and stderr keeps both in one stream for output().
    process.setProcessChannelMode(QProcess::MergedChannels);
    QFile::copy(programPath(), dir.filePath(QStringLiteral("Orvane.scr")));
}

SaverProcess::~SaverProcess()
{
    // Runs before the members are destroyed, so the program is stopped before the temporary folder
    // holding its executable is removed.
    kill();
}

QString SaverProcess::programPath()
{
    return qEnvironmentVariable("ORVANE_SCR");
}

void SaverProcess::writeIni(const QByteArray &contents)
{
    QFile file(iniPath());
    // When the file cannot be opened, the old contents stay as they are.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

QByteArray SaverProcess::readIni() const
{
    QFile file(iniPath());
    // An absent or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SaverProcess::launch(const QString &program, const QStringList &arguments)
{
    // setpriv sets the real and effective user, switches to group nogroup and drops supplementary
    // groups before running the program with its arguments.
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

QList<quint64> SaverProcess::startShown(const QStringList &arguments, int count)
{
    if (!start(arguments))
        return {};
    const QList<quint64> windows = waitForWindows(count);
    // Focus is given only when all requested windows showed up; otherwise the partial list is
    // returned untouched.
    if (windows.size() >= count && !windows.isEmpty())
        focus(windows.first());
    return windows;
}

bool SaverProcess::keepsRunning(int msecs)
{
    // waitForFinished returning false means the time ran out with the program still alive.
    return isRunning() && !process.waitForFinished(msecs);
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
        // Each argument is followed by one NUL, so an argument that itself held a NUL would arrive
        // split in two.
        process.write("", 1);
    }
    // Closing input lets mapfile see the end and bash move on to exec.
    process.closeWriteChannel();
    while (process.bytesToWrite() > 0)
        if (!process.waitForBytesWritten(10000))
            return false;
    return true;
}

bool SaverProcess::waitForExit(int msecs)
{
    // An already ended program skips the wait; a timeout returns false even though the program may
    // still end later.
    if (isRunning() && !process.waitForFinished(msecs))
        return false;
    return process.exitStatus() == QProcess::NormalExit;
}

QByteArray SaverProcess::output()
{
    // readAll drains Qt's buffer, so earlier reads are kept in `collected` and every call returns
    // all output so far.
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
        // Only visible windows of the program's process id count; the search repeats every 50 ms
        // until enough appear, the time runs out or the program ends.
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

void SaverProcess::startTool(QProcess &p, const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helper tools must not load the runtime preloaded into the program under test.
    environment.remove(QStringLiteral("LD_PRELOAD"));
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
}

QString SaverProcess::tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    startTool(p, program, arguments);
    // Whatever output exists is returned even if the tool did not finish within 20 seconds.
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
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
             QString::number(y)});
}

// A connection of the test's own, or null. Errors come in as events, and are
// passed over with the rest.
static xcb_connection_t *connectToX()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c))
        return c;
    xcb_disconnect(c);
    return nullptr;
}

bool SaverProcess::waitUntilHandled(quint64 window, int msecs)
{
    xcb_connection_t *c = connectToX();
    if (!c)
        return false;
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    // A window manager's liveness check: Qt answers it from its event loop, after
    // every event that reached the window before it, by sending it back to the root
    // for those who watch the root's structure.
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t ping = atom("_NET_WM_PING");
    // Listening on the root catches the reply, which the program sends to the root window.
    const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                                 XCB_CW_EVENT_MASK, &mask);
    // The token grows across calls, so a late answer to an earlier ping is never taken for this
    // one.
    static quint32 token = 0;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = protocols;
    event.data.data32[0] = ping;
    event.data.data32[1] = ++token;
    event.data.data32[2] = xcb_window_t(window);
    // With an empty event mask X delivers the event to the client that created the window.
    xcb_send_event(c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);

    bool answered = false;
    QDeadlineTimer deadline(msecs);
    // waitForFinished(10) both paces the polling and notices the program ending.
    while (!answered && !deadline.hasExpired() && isRunning() && !process.waitForFinished(10)) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(e);
            // Masking 0x7f strips the sent-event bit, since the answer arrives through SendEvent.
            answered = answered || ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                                    && reply->type == protocols && reply->data.data32[0] == ping
                                    && reply->data.data32[1] == token);
            std::free(e);
        }
    }
    xcb_disconnect(c);
    return answered;
}

bool SaverProcess::waitUntilHidden(const QList<quint64> &windows, int msecs)
{
    xcb_connection_t *c = connectToX();
    if (!c)
        return false;
    QDeadlineTimer deadline(msecs);
    bool shown = true;
    while (shown && !deadline.hasExpired()) {
        shown = false;
        for (quint64 window : windows) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
            // A window already destroyed yields no reply and counts as hidden.
            shown = shown || (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE);
            std::free(attributes);
        }
        if (shown)
            QThread::msleep(10);
    }
    xcb_disconnect(c);
    return !shown;
}

bool SaverProcess::moveOver(quint64 window, int times)
{
    // Every step changes x, so no move lands where the last one did, even across calls.
    static int step = 0;
    const QRect area = geometry(window);
    for (int i = 0; i < times; ++i, ++step) {
        // x cycles through 40 places 5 px apart and y alternates between two rows; step 41, for
        // example, gives left+25, top+50.
        moveMouse(area.left() + 20 + step % 40 * 5, area.top() + 20 + step % 2 * 30);
        // Waiting after each move keeps Qt from merging it with the next one.
        if (!waitUntilHandled(window))
            return false;
    }
    return true;
}

QImage SaverProcess::cursorImage()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QImage();
    QImage image;
    int eventBase = 0;
    int errorBase = 0;
    if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
        if (XFixesCursorImage *cursor = XFixesGetCursorImage(display)) {
            image = QImage(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < cursor->height; ++y) {
                for (int x = 0; x < cursor->width; ++x)
                    image.setPixel(x, y, uint(cursor->pixels[y * cursor->width + x]));
            }
            XFree(cursor);
        }
    }
    XCloseDisplay(display);
    return image;
}

QRect SaverProcess::geometry(quint64 window)
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    auto number = [&info](const char *label) {
        const QRegularExpression re(QLatin1String(label) + QLatin1String(":\\s*(-?\\d+)"));
        // A label that is missing from the output gives 0.
        return re.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                 number("Width"), number("Height"));
}

QString SaverProcess::property(quint64 window, const QString &name)
{
    return tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name});
}

quint64 SaverProcess::parentWindow(quint64 window)
{
    const QString tree = tool(QStringLiteral("xwininfo"), {QStringLiteral("-children"),
                                                          QStringLiteral("-id"), QString::number(window)});
    const QRegularExpression re(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)"));
    // No match gives 0.
    return re.match(tree).captured(1).toULongLong(nullptr, 16);
}

QImage SaverProcess::screenshot(quint64 window)
{
    QProcess p;
    // Window 0 means the root window, i.e. the whole screen.
    startTool(p, QStringLiteral("import"), {QStringLiteral("-window"),
                                       window ? QString::number(window) : QStringLiteral("root"),
                                       QStringLiteral("png:-")});
    p.waitForFinished(20000);
    // A failed capture yields a null image.
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}
