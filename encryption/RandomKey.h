#pragma once

#include "FaxStore.h"

// A key of one bit per block from the system's random source (getrandom),
// as a one-time pad must be. Raises EInOutError when the source fails.
BlockGrid RandomKey();
