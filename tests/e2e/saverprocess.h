#ifndef SAVERPROCESS_H
#define SAVERPROCESS_H

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

// Drives the built Orvane.scr as a user would, on the test's X display.
// Each run gets its own copy of the executable in a fresh folder, so the settings
// file beside it belongs to that run alone.
class SaverProcess
{
public:
    SaverProcess();
    ~SaverProcess();

    // The folder that holds this run's Orvane.scr (and its Orvane.ini).
    QString folder() const { return dir.path(); }
    QString iniPath() const { return dir.filePath(QStringLiteral("Orvane.ini")); }
    void writeIni(const QByteArray &contents);
    QByteArray readIni() const;

    // Run the program as another user (through setpriv); needs root.
    void runAs(const QString &user) { asUser = user; }
    bool start(const QStringList &arguments);
    // Starts the program, waits for `count` mapped windows and gives the first the
    // keyboard focus, ready for input; the windows, or fewer on failure.
    QList<quint64> startShown(const QStringList &arguments, int count = 1);
    // True if the program is still running `msecs` from now.
    bool keepsRunning(int msecs = 1500);
    // True once the program has taken in every X event sent to its `window` so far,
    // so that Qt can no longer merge them with later ones (it drops a queued mouse
    // move when another one follows); false if it ended or did not answer.
    bool waitUntilHandled(quint64 window, int msecs = 15000);
    // Moves the pointer `times` over the window, each time to a place it has not
    // just been at, and waits until the program has taken in each move.
    bool moveOver(quint64 window, int times);
    // Start with arguments given as bytes, which need not be valid text.
    bool startRaw(const QList<QByteArray> &arguments);
    qint64 pid() const { return process.processId(); }
    bool isRunning() const { return process.state() != QProcess::NotRunning; }
    // True when the program ended within the time, normally (no crash).
    bool waitForExit(int msecs);
    int exitCode() const { return process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process.exitStatus(); }
    QByteArray output();
    void kill();

    // The program's mapped windows, waiting until there are at least `count`.
    QList<quint64> waitForWindows(int count = 1, int msecs = 15000) const;

    // X helpers, usable without a running program.
    static QString programPath();
    static bool xdotool(const QStringList &arguments);
    static QString tool(const QString &program, const QStringList &arguments);
    // Starts a helper tool without the sanitizer runtime that a sanitizer build
    // preloads into the program under test.
    static void startTool(QProcess &p, const QString &program, const QStringList &arguments);
    static QString windowName(quint64 window);
    static bool windowExists(quint64 window);
    static void focus(quint64 window);
    static void key(const QString &keysym);        // press and release through XTEST
    static void click(int button);                 // 1 left, 2 middle, 3 right, 4/5 wheel
    static void moveMouse(int x, int y);            // returns once the pointer is there
    // True once none of the windows is shown any more, unmapped or destroyed.
    static bool waitUntilHidden(const QList<quint64> &windows, int msecs);
    static QImage cursorImage();                    // the pointer's current shape
    static QRect geometry(quint64 window);          // absolute, from xwininfo
    static QString property(quint64 window, const QString &name);   // as xprop shows it
    static quint64 parentWindow(quint64 window);
    static QImage screenshot(quint64 window = 0);   // 0: the whole root window

private:
    void launch(const QString &program, const QStringList &arguments);

    QTemporaryDir dir;
    QProcess process;
    QByteArray collected;
    QString asUser;
};

#endif // SAVERPROCESS_H
