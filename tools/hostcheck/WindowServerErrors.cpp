#include "WindowServerErrors.h"

// Kept apart from the framework's headers: Xlib defines macros (None, Bool, Status) that clash
// with them.
#include <X11/Xlib.h>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace kv::hostcheck
{
namespace
{
// The plug-in's connection is served by its own message thread while no editor is open.
std::mutex lock;
std::set<std::pair<int, int>> kindsSeen;
int errorCount = 0;

// Prints each kind of error (error code and request) once: the same few tend to repeat with every
// window.
int printError (Display* display, XErrorEvent* event)
{
    const std::scoped_lock hold (lock);
    ++errorCount;
    if (! kindsSeen.insert ({ (int) event->error_code, (int) event->request_code }).second)
        return 0;

    char text[128] = {};
    XGetErrorText (display, event->error_code, text, (int) sizeof (text));
    std::printf ("INFO  window server error: %s in request %d (printed once)\n", text, (int) event->request_code);
    std::fflush (stdout);
    return 0;
}
} // namespace

void reportWindowServerErrors()
{
    XSetErrorHandler (printError);
}

int windowServerErrorCount()
{
    const std::scoped_lock hold (lock);
    return errorCount;
}
} // namespace kv::hostcheck
