/*
 * Creates, maps, unmaps and destroys plain X windows on one XCB connection that every XWindow
 * shares and that is opened on first use. Each request is followed by sync(), so when a method
 * returns the server has already made the change.
 */
#include "e2e/xwindow.h"

#include <xcb/xcb.h>

#include <cstdlib>

xcb_connection_t *XWindow::connection()
{
    // A function-local static, so the default display is connected once, on the first call, and
    // reused afterwards.
    static xcb_connection_t *const c = xcb_connect(nullptr, nullptr);
    return c;
}

// A round trip: once it returns, the server has carried out every earlier request.
void XWindow::sync()
{
    // Only the wait matters; the focus reply is thrown away and its memory freed at once.
    std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
}

XWindow::XWindow(const QRect &geometry, quint64 parent, quint32 background)
{
    xcb_connection_t *c = connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    const quint32 values[] = {background};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent ? quint32(parent) : screen->root,
                      qint16(geometry.x()), qint16(geometry.y()),
                      quint16(geometry.width()), quint16(geometry.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(c, window);
    sync();
}

XWindow::~XWindow()
{
    destroy();
}

void XWindow::unmap()
{
    xcb_unmap_window(connection(), window);
    sync();
}

void XWindow::destroy()
{
    if (!alive)
        return;
    alive = false;
    xcb_destroy_window(connection(), window);
    sync();
}
