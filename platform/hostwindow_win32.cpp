#include "platform/hostwindow.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

HWND toHwnd(HostWindow::Handle handle)
{
    return reinterpret_cast<HWND>(handle);
}

} // namespace

void HostWindow::adopt(Handle host, Handle child)
{
    // A handle that names no window has nothing to take the child in.
    if (!IsWindow(toHwnd(host)))
        return;
    SetParent(toHwnd(child), toHwnd(host));
}

HostWindow::Size HostWindow::clientSize(Handle host)
{
    RECT rect = {};
    if (!GetClientRect(toHwnd(host), &rect))
        return {};
    // The client rectangle always starts at (0, 0).
    return {int(rect.right), int(rect.bottom)};
}

bool HostWindow::isVisible(Handle host)
{
    return IsWindowVisible(toHwnd(host)) != FALSE;
}
