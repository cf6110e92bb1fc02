#include "windows/qtpreview.h"

#include <QCoreApplication>

QtPreview::QtPreview(const QString &hostText, QWidget *parent)
    : QtOrvane(parent),
      host(hostFromText(hostText))
{
    setWindowFlags(Qt::FramelessWindowHint);
    // Without a host there is nothing to join, and the first tick ends the program.
    if (host)
        HostWindow::adopt(host, winId());
    const HostWindow::Size client = HostWindow::clientSize(host);
    move(0, 0);
    resize(client.width, client.height);
}

QtPreview::~QtPreview() = default;

HostWindow::Handle QtPreview::hostFromText(const QString &text)
{
    return HostWindow::Handle(text.toLongLong(nullptr, 10));
}

void QtPreview::showEvent(QShowEvent *event)
{
    QtOrvane::showEvent(event);
    startTimer(1000, Qt::CoarseTimer);
}

void QtPreview::timerEvent(QTimerEvent *event)
{
    // Both timers come here: each tick repaints and looks at the host.
    QtOrvane::timerEvent(event);
    if (!HostWindow::isVisible(host))
        QCoreApplication::quit();
}
