#include "FaxApplication.h"

#include "ErrorBox.h"
#include "FaxUnit.h"
#include "ShareFolder.h"
#include "ViewMenus.h"

#include <QString>
#include <QTimer>

namespace {

// The window with its menus, before its creation handler runs: the menus
// follow every drawing from the first share loaded on.
std::unique_ptr<TFaxForm> BuildFaxForm()
{
    auto form = std::make_unique<TFaxForm>();
    InstallViewMenus(*form);
    return form;
}

} // namespace

std::unique_ptr<TFaxForm> CreateFaxForm()
{
    auto form = BuildFaxForm();
    RunHandler([&form] { form->FormCreate(); });
    return form;
}

std::unique_ptr<TFaxForm> CreateFaxForm(const QString& path)
{
    auto form = BuildFaxForm();
    // A picture that is not a share, handed over by a file manager, opens
    // nothing: the window starts as without a folder.
    if (const std::optional<QString> refusal = NotAShareFile(path)) {
        form->SetNoShareFolder();
        ShowErrorBox(*refusal);
        return form;
    }
    form->SetShareFolder(path);
    RunHandlerNamingFile([&form] { form->FormCreate(); });
    return form;
}

std::unique_ptr<TFaxForm> CreateChoosingFaxForm()
{
    auto form = BuildFaxForm();
    form->SetNoShareFolder();
    TFaxForm* const window = form.get();
    QTimer::singleShot(0, window, [window] { window->ChooseShareFolder(); });
    return form;
}
