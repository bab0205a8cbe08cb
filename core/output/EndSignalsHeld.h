#pragma once

#include <csignal>

// Holds back the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT) while a temporary file has a name, so that one arriving then ends
// the program only once the name is gone again.
class EndSignalsHeld {
public:
    EndSignalsHeld();
    ~EndSignalsHeld();
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t previous_;
};
