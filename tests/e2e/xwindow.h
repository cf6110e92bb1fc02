#ifndef XWINDOW_H
#define XWINDOW_H

#include <QRect>

struct xcb_connection_t;

// A plain X window on the test's own connection, as another program would make it:
// a host for the preview, or a window around such a host. Every change waits until
// the X server has made it.
class XWindow
{
public:
    // Created inside `parent` (0: the root window), filled with `background`, mapped.
    explicit XWindow(const QRect &geometry, quint64 parent = 0, quint32 background = 0x336699);
    ~XWindow();
    XWindow(const XWindow &) = delete;
    XWindow &operator=(const XWindow &) = delete;

    quint64 id() const { return window; }
    void unmap();
    void destroy();

private:
    static xcb_connection_t *connection();
    static void sync();

    quint32 window = 0;
    bool alive = true;
};

#endif // XWINDOW_H
