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
    static QString windowName(quint64 window);
    static bool windowExists(quint64 window);
    static void focus(quint64 window);
    static void key(const QString &keysym);        // press and release through XTEST
    static void click(int button);                 // 1 left, 2 middle, 3 right, 4/5 wheel
    static void moveMouse(int x, int y);
    static QRect geometry(quint64 window);          // absolute, from xwininfo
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
