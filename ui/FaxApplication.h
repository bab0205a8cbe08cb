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
