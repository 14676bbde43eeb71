#pragma once

namespace kv::hostcheck
{
// The window a plug-in puts into the host's embedding window, as the window server sees it.
struct EmbeddedWindow
{
    int count = 0; // windows inside the embedding window: 1 once the plug-in has attached its own
    int width = 0;
    int height = 0;
    bool viewable = false;
};

// Asks the window server (on its own connection, so that nothing the framework keeps about its
// windows is consulted) for the first window inside `embeddingWindow`. All zero when no display
// can be opened.
EmbeddedWindow probeEmbeddedWindow (unsigned long embeddingWindow);
} // namespace kv::hostcheck
