#ifndef HOSTWINDOW_H
#define HOSTWINDOW_H

#include <cstdint>

// The three calls the preview makes on a window that belongs to another program.
// Handles are the platform's native window handles as plain integers, so this
// header needs neither Qt nor the window system's own headers.
class HostWindow
{
public:
    using Handle = std::uintptr_t;

    struct Size
    {
        int width = 0;
        int height = 0;
    };

    // Makes `child` a child of `host`: from then on its position counts from the
    // top-left corner of the host's client area.
    static void adopt(Handle host, Handle child);
    // The size of the host's client area; 0 x 0 when the handle names no window.
    static Size clientSize(Handle host);
    // True while the host and all its ancestors are shown; false once one of them
    // is hidden, and for a handle that names no window.
    static bool isVisible(Handle host);
};

#endif // HOSTWINDOW_H
