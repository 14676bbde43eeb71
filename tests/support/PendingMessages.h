#pragma once

#include <juce_events/juce_events.h>

// The framework's own dispatch step: the unit tests run no message loop (modal loops are off, so
// MessageManager::runDispatchLoopUntil does not exist), yet asynchronous updates, posted callbacks
// and deferred deletions must arrive before a test looks.
#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

namespace kv::test
{
// Delivers every message waiting on the message thread, and those they post in turn; the test
// thread is the message thread. Gives up after maxMessages, so that a message that keeps posting
// itself cannot hang a test.
inline int dispatchPendingMessages (int maxMessages = 10000)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    int delivered = 0;
#if JUCE_MAJOR_VERSION >= 8
    while (delivered < maxMessages && juce::detail::dispatchNextMessageOnSystemQueue (true))
#else
    while (delivered < maxMessages && juce::dispatchNextMessageOnSystemQueue (true))
#endif
        ++delivered;

    return delivered;
}
} // namespace kv::test
