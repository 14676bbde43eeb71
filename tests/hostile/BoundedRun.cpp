// Runs a command and fails unless it ends in time, in bounded memory and by its own exit (status 0
// or 1: a result or a clean refusal) rather than by a signal. A test of outside data must catch a
// hang or a bloat as surely as a crash.
//
//   kestravo_bounded_run SECONDS MEGABYTES LIMIT_ADDRESS_SPACE -- COMMAND [ARGUMENTS...]
//
// The peak resident memory of the command (getrusage) is compared with MEGABYTES. With
// LIMIT_ADDRESS_SPACE 1 the command's address space is also capped at MEGABYTES (RLIMIT_AS), so
// an allocation beyond it fails at once instead of after the damage; sanitizer builds reserve
// terabytes of address space up front and pass 0.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr auto pollInterval = std::chrono::milliseconds (5);
constexpr int usageError = 2;

int fail (const std::string& why)
{
    std::fprintf (stderr, "kestravo_bounded_run: %s\n", why.c_str());
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 6 || std::strcmp (argv[4], "--") != 0)
    {
        std::fprintf (stderr, "usage: %s SECONDS MEGABYTES LIMIT_ADDRESS_SPACE -- COMMAND [ARGUMENTS...]\n", argv[0]);
        return usageError;
    }

    const double seconds = std::atof (argv[1]);
    const long megabytes = std::atol (argv[2]);
    const bool limitAddressSpace = std::atoi (argv[3]) != 0;
    char** command = argv + 5;

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return fail (std::string ("fork: ") + std::strerror (errno));

    if (child == 0)
    {
        if (limitAddressSpace)
        {
            const rlimit cap { (rlim_t) megabytes << 20, (rlim_t) megabytes << 20 };
            setrlimit (RLIMIT_AS, &cap);
        }
        execvp (command[0], command);
        std::perror ("exec");
        _exit (127);
    }

    int status = 0;
    bool timedOut = false;
    while (waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double> (seconds))
        {
            timedOut = true;
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            break;
        }
        std::this_thread::sleep_for (pollInterval);
    }

    const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    rusage usage {};
    getrusage (RUSAGE_CHILDREN, &usage);
    const long peakMegabytes = usage.ru_maxrss / 1024; // kilobytes on Linux
    std::printf ("%.3f s, peak %ld MB\n", elapsed, peakMegabytes);

    if (timedOut)
        return fail ("no answer within " + std::to_string (seconds) + " s");
    if (WIFSIGNALED (status))
        return fail (std::string ("ended by signal ") + strsignal (WTERMSIG (status)));
    if (peakMegabytes > megabytes)
        return fail ("used " + std::to_string (peakMegabytes) + " MB, more than " + std::to_string (megabytes) + " MB");

    const int code = WEXITSTATUS (status);
    if (code != 0 && code != 1)
        return fail ("exit status " + std::to_string (code) + " (neither a result nor a clean refusal)");
    return 0;
}
