/*
 * Blocks the end signals for the calling thread while the object lives; one held back stays
 * pending until the old mask returns.
 */
#include "EndSignalsHeld.h"

#include <initializer_list>
#include <pthread.h>

namespace {

const sigset_t& EndSignals()
{
    static const sigset_t signals = [] {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
            sigaddset(&set, signal);
        return set;
    }();
    return signals;
}

} // namespace

EndSignalsHeld::EndSignalsHeld()
{
    pthread_sigmask(SIG_BLOCK, &EndSignals(), &previous_);
}

EndSignalsHeld::~EndSignalsHeld()
{
    // Restoring the saved mask, rather than unblocking the four, keeps signals blocked that were
    // so before.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}
