#pragma once

#include <memory>

class TFaxForm;

// Creates the main window as the program starts it: builds it with all its
// controls, stores it in FaxForm and runs its creation handler through
// RunHandler, so a loading error is shown before the window is. The caller
// shows the window.
std::unique_ptr<TFaxForm> CreateFaxForm();
