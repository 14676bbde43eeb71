#pragma once

namespace kv::hostcheck
{
// Runs the host's message loop for a while, so that what the plug-in posts to its host (a latency
// change, a window event, a timer of the plug-in's run loop) arrives. The framework's modal loops
// are off in this build, so the pending messages are dispatched one by one through its
// message-queue primitive.
void pumpMessages (int milliseconds);

// Runs the message loop until `done` answers true or the time is up; answers whether it did.
template <typename Condition>
bool pumpMessagesUntil (Condition done, int maxMilliseconds)
{
    constexpr int slice = 10;
    for (int waited = 0; waited < maxMilliseconds; waited += slice)
    {
        if (done())
            return true;
        pumpMessages (slice);
    }
    return done();
}
} // namespace kv::hostcheck
