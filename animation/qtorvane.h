#ifndef QTORVANE_H
#define QTORVANE_H

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSharedPointer>

class QvBall;

// The busy-indicator animation: up to ten dots circling the centre on black.
// The full-screen and preview windows derive from it; the settings dialog embeds one.
class QtOrvane : public QOpenGLWidget, public QOpenGLFunctions
{
    Q_OBJECT

public:
    static constexpr int maxDots = 10;
    static constexpr int dotInterval = 500; // ms between two new dots

    explicit QtOrvane(QWidget *parent = nullptr);
    ~QtOrvane() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void saveColor();

    // True when the settings file's text may hold a value that the toolkit's INI
    // reader would rebuild as a binary object.
    static bool mayHoldSerializedValue(const QByteArray &contents);

    // How many dots should exist after e milliseconds of clock time.
    static int dotsDue(qint64 elapsed);

    const QList<QSharedPointer<QvBall>> &dots() const { return balls; }
    QString settingsPath() const { return iniPath; }

protected:
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    // One frame's bookkeeping at clock time e: add a due dot, then store the time.
    // Needs the widget's context current, since a new dot creates its buffers.
    void advanceTo(qint64 elapsed);

private:
    void setupProjection();
    void loadColor();

    QString iniPath;

public:
    // Milliseconds on the clock at the latest frame; kept whole (64 bits),
    // so the animation survives weeks of running.
    double now = 0.0;
    QColor color = QColor(Qt::white);

private:
    QElapsedTimer timer;
    QList<QSharedPointer<QvBall>> balls;
};

#endif // QTORVANE_H
