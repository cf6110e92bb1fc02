#ifndef QTPREVIEW_H
#define QTPREVIEW_H

#include "animation/qtorvane.h"
#include "platform/hostwindow.h"

// The animation as a guest inside another program's window, whose native handle
// arrives as decimal text. It fills the host's client area and ends the program
// at the first timer tick at which the host is no longer shown.
class QtPreview : public QtOrvane
{
    Q_OBJECT

public:
    explicit QtPreview(const QString &hostText, QWidget *parent = nullptr);
    ~QtPreview() override;

    // A decimal number in the signed 64-bit range, else 0 (no host).
    static HostWindow::Handle hostFromText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    const HostWindow::Handle host = 0;
};

#endif // QTPREVIEW_H
