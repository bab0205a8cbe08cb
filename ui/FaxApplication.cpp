#include "FaxApplication.h"

#include "ErrorBox.h"
#include "FaxUnit.h"
#include "ViewMenus.h"

#include <QString>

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
    form->FaxordnerSetzen(path);
    RunHandler([&form] { form->FormCreate(); });
    return form;
}
