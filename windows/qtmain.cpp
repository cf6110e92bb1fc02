#include "windows/qtmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QScreen>
#include <QUrl>

static QMediaContent tune()
{
    return QMediaContent(QUrl(QStringLiteral("qrc:/Orvane.mp3")));
}

QtMain::QtMain(QWidget *parent)
    : QtOrvane(parent)
{
    setCursor(QCursor(Qt::BlankCursor));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    player = new QMediaPlayer(this);
    player->setMedia(tune());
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
        playTune();
    else
        QCoreApplication::quit();
}

void QtMain::playTune()
{
    // A tune that has waited loaded and unplayed sits behind a sound stream that was made
    // paused at the load, and PulseAudio's client library (16.x) counts such a stream's time
    // from then on, so the first note would land that far into silence. Loading afresh makes
    // the stream anew; a tune that has played, is playing or is loading needs nothing.
    if (player->mediaStatus() == QMediaPlayer::LoadedMedia)
        player->setMedia(tune());
    player->play();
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
