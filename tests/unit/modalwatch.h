#ifndef MODALWATCH_H
#define MODALWATCH_H

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Waits, from the event loop, for a modal widget to appear (for instance inside
// a blocking exec()) and hands it to an action, once.
class ModalWatch : public QObject
{
public:
    explicit ModalWatch(std::function<void(QWidget *)> act) : action(std::move(act))
    {
        connect(&poll, &QTimer::timeout, this, &ModalWatch::check);
        poll.start(10);
    }

    int opened = 0;
    QPointer<QWidget> seen; // turns null once the widget is deleted

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        ++opened;
        seen = modal;
        action(modal);
    }

    std::function<void(QWidget *)> action;
    QTimer poll;
};

#endif // MODALWATCH_H
