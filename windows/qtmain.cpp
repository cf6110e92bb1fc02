#include "windows/qtmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QScreen>
#include <QUrl>

QtMain::QtMain(QWidget *parent)
    : QtOrvane(parent)
{
    setCursor(QCursor(Qt::BlankCursor));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    player = new QMediaPlayer(this);
    player->setMedia(QMediaContent(QUrl(QStringLiteral("qrc:/Orvane.mp3"))));
}

QtMain::~QtMain() = default;

QList<QSharedPointer<QtMain>> QtMain::openOnScreens(const QList<QScreen *> &screens)
{
    QList<QSharedPointer<QtMain>> windows;
    for (QScreen *screen : screens) {
        windows.append(QSharedPointer<QtMain>(new QtMain));
        QtMain *window = windows.last().data();
        window->setGeometry(screen->geometry());
        window->showFullScreen();
    }
    return windows;
}

void QtMain::keyPressEvent(QKeyEvent *event)
{
    QtOrvane::keyPressEvent(event);
    // Only the key code counts: Shift+Space plays too, and a lone modifier quits.
    if (event->key() == Qt::Key_Space)
        player->play();
    else
        QCoreApplication::quit();
}

void QtMain::mouseMoveEvent(QMouseEvent *event)
{
    QtOrvane::mouseMoveEvent(event);
    // A nudged desk or a shaky hand must not end the saver; the twelfth move does.
    if (moveCount++ >= movesAllowed)
        QCoreApplication::quit();
}

void QtMain::mousePressEvent(QMouseEvent *event)
{
    QtOrvane::mousePressEvent(event);
    QCoreApplication::quit();
}
