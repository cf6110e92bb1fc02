#ifndef QTMAIN_H
#define QTMAIN_H

#include "animation/qtorvane.h"

#include <QList>
#include <QSharedPointer>

class QMediaPlayer;
class QScreen;

// The full-screen window: the animation over one whole screen, pointer hidden.
// It ends the program on a key other than Space, a button press or the twelfth move.
class QtMain : public QtOrvane
{
    Q_OBJECT

public:
    static constexpr int movesAllowed = 11;

    explicit QtMain(QWidget *parent = nullptr);
    ~QtMain() override;

    // One window per screen, each on its screen's geometry and shown full screen.
    static QList<QSharedPointer<QtMain>> openOnScreens(const QList<QScreen *> &screens);

    QMediaPlayer *tunePlayer() const { return player; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void playTune();

    int moveCount = 0;
    QMediaPlayer *player = nullptr;
};

#endif // QTMAIN_H
