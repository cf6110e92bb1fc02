#include "animation/qtorvane.h"
#include "animation/qvball.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

namespace {
const char *const colorKey = "Color";
}

QtOrvane::QtOrvane(QWidget *parent)
    : QOpenGLWidget(parent),
      iniPath(QCoreApplication::applicationDirPath() + QLatin1String("/Orvane.ini"))
{
    timer.start();

    QSurfaceFormat surface = format();
    surface.setSamples(4);
    setFormat(surface);

    loadColor();
}

QtOrvane::~QtOrvane()
{
    // Dots go first; each leaves the children list on its own, so none is deleted twice.
    balls.clear();
}

void QtOrvane::loadColor()
{
    if (!QFile::exists(iniPath))
        return;
    // A file that may hold a serialized value stays unread, like one that cannot be read.
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly) || mayHoldSerializedValue(file.readAll()))
        return;
    file.close();
    const QSettings settings(iniPath, QSettings::IniFormat);
    // A value that is no colour keeps white: black dots would vanish on the black background.
    const QColor loaded(settings.value(QLatin1String(colorKey)).toString());
    if (loaded.isValid())
        color = loaded;
}

bool QtOrvane::mayHoldSerializedValue(const QByteArray &contents)
{
    // The toolkit's INI reader rebuilds a value written as "@Variant(...)" or
    // "@DateTime(...)" from the binary data inside and trusts the sizes found there,
    // so a crafted value makes it allocate without bound and abort the program. It
    // reads every value of a section, and before a save every section. Without a
    // backslash escape it changes a value's text only by dropping double quotes,
    // splitting at commas and trimming blanks; escapes can spell anything, so any
    // backslash counts as a possible such value. This program writes neither.
    if (contents.contains('\\'))
        return true;
    QByteArray unquoted = contents;
    unquoted.replace('"', "");
    return unquoted.contains("@Variant(") || unquoted.contains("@DateTime(");
}

void QtOrvane::saveColor()
{
    // The toolkit reads the file again before it writes: a file that may hold a
    // serialized value is removed first, so that a fresh one takes its place, or
    // left as it is where it cannot be removed.
    QFile file(iniPath);
    if (file.open(QIODevice::ReadOnly) && mayHoldSerializedValue(file.readAll())) {
        file.close();
        if (!file.remove())
            return;
    }
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setValue(QLatin1String(colorKey), color.name());
}

QSize QtOrvane::minimumSizeHint() const
{
    return QSize(logicalDpiX() * 3 / 2, logicalDpiY());
}

QSize QtOrvane::sizeHint() const
{
    return minimumSizeHint() * 2.0;
}

int QtOrvane::dotsDue(qint64 elapsed)
{
    return int(qBound<qint64>(0, elapsed / dotInterval, maxDots));
}

void QtOrvane::showEvent(QShowEvent *event)
{
    QOpenGLWidget::showEvent(event);
    startTimer(25, Qt::CoarseTimer);
}

void QtOrvane::timerEvent(QTimerEvent *event)
{
    QOpenGLWidget::timerEvent(event);
    update();
}

void QtOrvane::initializeGL()
{
    QOpenGLWidget::initializeGL();
    initializeOpenGLFunctions();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    setupProjection();
}

void QtOrvane::setupProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double a = width() * 0.5;
    const double b = height() * 0.5;
    glOrtho(-a, a, -b, b, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void QtOrvane::resizeGL(int w, int h)
{
    QOpenGLWidget::resizeGL(w, h);
    glViewport(0, 0, w, h);
    setupProjection();
    for (const QSharedPointer<QvBall> &ball : qAsConst(balls))
        ball->resize();
}

void QtOrvane::advanceTo(qint64 elapsed)
{
    // At most one new dot a frame, however far the clock has run ahead.
    if (balls.size() < dotsDue(elapsed)) {
        QSharedPointer<QvBall> ball(new QvBall(this));
        ball->init();
        balls.append(ball);
    }
    now = double(elapsed);
}

void QtOrvane::paintGL()
{
    QOpenGLWidget::paintGL();
    advanceTo(timer.elapsed());
    glColor3d(color.redF(), color.greenF(), color.blueF());
    for (const QSharedPointer<QvBall> &ball : qAsConst(balls))
        ball->draw();
}
