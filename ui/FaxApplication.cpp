#include "FaxApplication.h"

#include "ErrorBox.h"
#include "FaxUnit.h"

#include <QString>

#include <exception>

void RunHandler(const std::function<void()>& handler)
{
    // Caught here, where Qt hands control to our code: Qt Widgets is built
    // without exception support, so an error must never unwind through its
    // frames up to the event loop.
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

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
