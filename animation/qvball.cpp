#include "animation/qvball.h"
#include "animation/qtorvane.h"

#include <QOpenGLContext>
#include <cmath>

QvBall::QvBall(QtOrvane *owner)
    : QObject(owner), owner(owner)
{
    indexBuffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
    vertexBuffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
}

QvBall::~QvBall()
{
    // Safe without a current context: Qt frees the objects later in the share group.
    indexBuffer.destroy();
    vertexBuffer.destroy();
}

void QvBall::init()
{
    indexBuffer.create();
    vertexBuffer.create();
    start = owner->now;
    rebuildGeometry();
}

void QvBall::resize()
{
    rebuildGeometry();
}

double QvBall::radiusFor(int width, int height)
{
    return qMin(width, height) * 0.01 + 1.0;
}

double QvBall::orbitFor(double radius)
{
    return radius * 25.0;
}

double QvBall::angleAt(double t)
{
    // 450 degrees (straight up) at t = 0, falling to 90 (up again) at the end of
    // the cycle: one clockwise turn, slow at both ends and fastest at the bottom.
    return (std::cos(t * 0.0004) + 1.5) * 180.0;
}

double QvBall::cycleStartAt(double start, double now)
{
    const double t = now - start;
    if (!(t > cycleLength))
        return start;
    // As many whole cycles as t exceeds one by, in one step: a frame late by hours
    // costs no more than one on time.
    return start + (std::ceil(t / cycleLength) - 1.0) * cycleLength;
}

QVector<double> QvBall::fanVertices(double radius, int count)
{
    QVector<double> data(2 * count, 0.0);
    for (int i = 0; i <= count - 2; ++i) {
        const double a = i * fullTurn / (count - 2);
        data[2 * (i + 1)] = std::cos(a) * radius;
        data[2 * (i + 1) + 1] = std::sin(a) * radius;
    }
    return data;
}

QVector<quint32> QvBall::fanIndices(int count)
{
    QVector<quint32> data(count);
    for (int i = 0; i < count; ++i)
        data[i] = quint32(i);
    return data;
}

bool QvBall::hasBuffers() const
{
    return vertexBuffer.isCreated() && indexBuffer.isCreated();
}

void QvBall::rebuildGeometry()
{
    radius = radiusFor(owner->width(), owner->height());
    if (!hasBuffers())
        return;

    const QVector<double> vertices = fanVertices(radius, count);
    vertexBuffer.bind();
    vertexBuffer.allocate(vertices.constData(), int(vertices.size() * sizeof(double)));
    vertexBuffer.release();

    const QVector<quint32> indices = fanIndices(count);
    indexBuffer.bind();
    indexBuffer.allocate(indices.constData(), int(indices.size() * sizeof(quint32)));
    indexBuffer.release();
}

void QvBall::draw()
{
    const double t = owner->now - start;

    // Without buffer objects the pointers below would address client memory.
    if (hasBuffers()) {
        glPushMatrix();
        glRotated(angleAt(t), 0.0, 0.0, 1.0);
        glPushMatrix();
        glTranslated(orbitFor(radius), 0.0, 0.0);
        glEnableClientState(GL_VERTEX_ARRAY);

        vertexBuffer.bind();
        glVertexPointer(2, GL_DOUBLE, 0, nullptr);
        vertexBuffer.release();

        indexBuffer.bind();
        glDrawElements(GL_TRIANGLE_FAN, count, GL_UNSIGNED_INT, nullptr);
        indexBuffer.release();

        glDisableClientState(GL_VERTEX_ARRAY);
        glPopMatrix();
        glPopMatrix();
    }

    // A new cycle keeps the dot's phase: its start moves on by whole cycles, never to
    // this frame's time, so late or uneven frames cannot shift one dot against another
    // and the dots keep the spacing they were born with. The restart stays seamless,
    // since the motion rests at the top at both ends of a cycle.
    start = cycleStartAt(start, owner->now);
}
