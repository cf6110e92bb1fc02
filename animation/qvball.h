#ifndef QVBALL_H
#define QVBALL_H

#include <QObject>
#include <QOpenGLBuffer>
#include <QVector>

class QtOrvane;

// One dot of the busy indicator: a small disc that circles its owner's centre
// once per cycle. Its shape lives in two static buffer objects, rebuilt on resize.
class QvBall : public QObject
{
    Q_OBJECT

public:
    static constexpr double fullTurn = 6.283185307179586;
    // One cycle: the cosine's argument 0.0004 t runs from 0 to pi.
    static constexpr double cycleLength = fullTurn * 1250.0;
    static constexpr int vertexCount = 25;

    explicit QvBall(QtOrvane *owner);
    ~QvBall() override;

    void init();
    void draw();
    void resize();

    double dotRadius() const { return radius; }
    double cycleStart() const { return start; }

    // Pure geometry and motion, kept apart so they can be checked directly.
    static double radiusFor(int width, int height);
    static double orbitFor(double radius);
    static double angleAt(double t);
    // The start of the cycle that a frame at `now` falls in: `start` moved on by
    // whole cycles while the frame lies past the end of the current one.
    static double cycleStartAt(double start, double now);
    static QVector<double> fanVertices(double radius, int count);
    static QVector<quint32> fanIndices(int count);

private:
    void rebuildGeometry();
    bool hasBuffers() const;

    QtOrvane *owner;
    int count = vertexCount;
    double radius = 0.0;
    double start = 0.0;
    QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
};

#endif // QVBALL_H
