#pragma once

#include <stdexcept>

// A command line that faxkey cannot run as given: a word it does not know, a
// value out of range, a message that does not fit, an output that would
// land on an input. Raised where it is found, before anything is written,
// and reported by main in one line with exit status 2. File steps raise
// EInOutError instead.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
