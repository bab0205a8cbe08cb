#include "FaxApplication.h"

#include "ErrorBox.h"
#include "FaxUnit.h"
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
    form->FaxordnerSetzen(path);
    RunHandler([&form] { form->FormCreate(); });
    return form;
}

std::unique_ptr<TFaxForm> CreateChoosingFaxForm()
{
    auto form = BuildFaxForm();
    form->ReferenzRadioGroupClick();
    TFaxForm* const window = form.get();
    QTimer::singleShot(0, window, [window] { window->OeffnenShortcutPress(); });
    return form;
}
