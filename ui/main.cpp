#include "FaxApplication.h"
#include "FaxUnit.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without any of these Qt has nowhere to open a window and would stop with a
// message about platform plugins that tells a user little.
bool DisplayAvailable()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!DisplayAvailable()) {
        std::fputs("Faxe: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "start it from a desktop session or under a virtual X server: xvfb-run -a Faxe\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    const auto form = CreateFaxForm();
    form->show();
    return application.exec();
}
