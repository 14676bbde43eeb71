#pragma once

namespace kv::hostcheck
{
// Makes a protocol error from the window server a line of output instead of the end of the
// process, as a DAW does: Xlib's own handler exits, and the framework installs a gentler one only
// in applications of its own, which this host is not. Errors from any connection in the process
// (the host's and the plug-in's) arrive here.
void reportWindowServerErrors();

// How many errors have arrived since reportWindowServerErrors.
int windowServerErrorCount();
} // namespace kv::hostcheck
