// The bare stand-in that the benchmark sets beside Orvane.scr /s: a full-screen
// OpenGL widget with the same surface format (4 samples) and the same 25 ms coarse
// repaint timer, which draws nothing and quits on any key. What Orvane costs beyond
// it is the saver's own work.
#include <QApplication>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSurfaceFormat>

class BareWidget : public QOpenGLWidget
{
public:
    BareWidget()
    {
        QSurfaceFormat surface = format();
        surface.setSamples(4);
        setFormat(surface);
        setCursor(QCursor(Qt::BlankCursor));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QOpenGLWidget::showEvent(event);
        startTimer(25, Qt::CoarseTimer);
    }

    void timerEvent(QTimerEvent *) override { update(); }
    void keyPressEvent(QKeyEvent *) override { QCoreApplication::quit(); }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWidget widget;
    widget.setGeometry(QGuiApplication::primaryScreen()->geometry());
    widget.showFullScreen();
    return app.exec();
}
