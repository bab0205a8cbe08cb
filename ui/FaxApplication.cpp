#include "FaxApplication.h"

#include "ErrorBox.h"
#include "FaxUnit.h"

std::unique_ptr<TFaxForm> CreateFaxForm()
{
    auto form = std::make_unique<TFaxForm>();
    FaxForm = form.get();
    RunHandler([&form] { form->FormCreate(); });
    return form;
}

std::unique_ptr<TFaxForm> CreateFaxForm(const QString& path)
{
    auto form = std::make_unique<TFaxForm>();
    FaxForm = form.get();
    form->FaxordnerSetzen(path);
    RunHandler([&form] { form->FormCreate(); });
    return form;
}
