/*
 * Opens a separate connection to the X server, lists the children of the given window, reads the
 * size and map state of the first child, then closes the connection. A failed open or a failed
 * query leaves the result all zero.
 */
#include "EmbeddedWindowProbe.h"

// Kept apart from the framework's headers: Xlib defines macros (None, Bool, Status) that clash
// with them.
#include <X11/Xlib.h>

namespace kv::hostcheck
{
EmbeddedWindow probeEmbeddedWindow (unsigned long embeddingWindow)
{
    EmbeddedWindow found;
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return found;

    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, embeddingWindow, &root, &parent, &children, &numChildren) != 0)
    {
        found.count = (int) numChildren;
        XWindowAttributes attributes {};
        if (numChildren > 0 && XGetWindowAttributes (display, children[0], &attributes) != 0)
        {
            found.width = attributes.width;
            found.height = attributes.height;
            found.viewable = attributes.map_state == IsViewable;
        }
    }
    // The child list is freed whenever XQueryTree set it, even when the attributes could not be
    // read.
    if (children != nullptr)
        XFree (children);

    XCloseDisplay (display);
    return found;
}
} // namespace kv::hostcheck
