#include "platform/hostwindow.h"

#include <QX11Info>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// X window ids have 32 bits: a wider handle names no window, rather than the one
// that its low bits happen to name.
bool isWindowId(HostWindow::Handle handle)
{
    return handle != XCB_NONE && handle == xcb_window_t(handle);
}

// Qt's own connection, so our requests stay in order with the ones Qt makes for
// the same windows. Null off X, and for a handle that cannot name an X window.
xcb_connection_t *connectionFor(HostWindow::Handle window)
{
    return isWindowId(window) ? QX11Info::connection() : nullptr;
}

// Every query takes its error back with the reply, so a window that does not exist
// (any more) gives an empty answer and never an error message from Qt.
template <typename T, typename Cookie>
Reply<T> answer(xcb_connection_t *c, Cookie cookie,
                T *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *error = nullptr;
    Reply<T> reply(read(c, cookie, &error));
    std::free(error);
    return reply;
}

bool exists(xcb_connection_t *c, xcb_window_t window)
{
    return bool(answer(c, xcb_get_window_attributes(c, window), xcb_get_window_attributes_reply));
}

} // namespace

void HostWindow::adopt(Handle host, Handle child)
{
    xcb_connection_t *c = connectionFor(host);
    if (!c || !isWindowId(child) || !exists(c, xcb_window_t(host)))
        return;
    // Checked too: the host may be gone by now.
    std::free(xcb_request_check(c, xcb_reparent_window_checked(c, xcb_window_t(child),
                                                               xcb_window_t(host), 0, 0)));
}

HostWindow::Size HostWindow::clientSize(Handle host)
{
    xcb_connection_t *c = connectionFor(host);
    if (!c)
        return {};
    const auto reply = answer(c, xcb_get_geometry(c, xcb_window_t(host)), xcb_get_geometry_reply);
    if (!reply)
        return {};
    return {reply->width, reply->height};
}

bool HostWindow::isVisible(Handle host)
{
    xcb_connection_t *c = connectionFor(host);
    if (!c)
        return false;
    // Viewable: the window and every one of its ancestors are mapped.
    const auto reply = answer(c, xcb_get_window_attributes(c, xcb_window_t(host)),
                              xcb_get_window_attributes_reply);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}
