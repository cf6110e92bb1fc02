#ifndef OFFSCREENCONTEXT_H
#define OFFSCREENCONTEXT_H

#include <QOffscreenSurface>
#include <QOpenGLContext>

// A current OpenGL context without a window, so widgets and dots can be driven
// frame by frame without their own repaint timer getting in the way.
class OffscreenContext
{
public:
    OffscreenContext()
    {
        surface.create();
        context.create();
        context.makeCurrent(&surface);
    }
    ~OffscreenContext() { context.doneCurrent(); }

    bool isCurrent() const { return QOpenGLContext::currentContext() == &context; }

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
};

#endif // OFFSCREENCONTEXT_H
