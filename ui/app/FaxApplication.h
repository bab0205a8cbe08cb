#pragma once

#include <memory>

class QString;
class TFaxForm;

// Creates the main window as the program starts it: builds it with all its
// controls, gives its views their menus and runs its creation handler
// through RunHandler, so a loading error is shown before the window is. The
// caller shows the window.
std::unique_ptr<TFaxForm> CreateFaxForm();

// The same for the folder `path` stands for (a folder, or a share file's
// folder) in place of ../faxe.
std::unique_ptr<TFaxForm> CreateFaxForm(const QString& path);

// The window for a start without a folder (--choose): built with its menus
// and its reference chosen, but reading nothing, so no error box greets the
// user. Once the event loop runs, that is once the caller has shown it, it
// asks for the folder as Ctrl+O does; cancelled, the window stays empty.
std::unique_ptr<TFaxForm> CreateChoosingFaxForm();
