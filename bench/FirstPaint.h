#pragma once

#include <functional>

class QWidget;

// Ends a start-up probe once `window` has been painted and put on the screen
// for the first time: `ready` is asked whether the window shows what it
// should, then the CLOCK_MONOTONIC time of that moment goes to standard
// output in nanoseconds and the process leaves at once, so tearing the window
// down is no part of the measure. A window that is not ready ends the probe
// with status 1.
void ExitAfterFirstPaint(QWidget& window, std::function<bool()> ready);
