#include "FaxApplication.h"
#include "FaxArguments.h"
#include "FaxUnit.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// DISPLAY may name an X server that is gone; Qt would then abort.
bool XServerAnswers()
{
    xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Without any of these Qt has nowhere to open a window and would stop with a
// message about platform plugins that tells a user little.
bool DisplayAvailable()
{
    if (IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"))
        return true;
    return IsSet("DISPLAY") && XServerAnswers();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    const FaxArguments args = ParseFaxArguments(arguments);
    if (!args.OpenWindow) {
        std::fputs(args.Out.toLocal8Bit().constData(), stdout);
        std::fputs(args.Err.toLocal8Bit().constData(), stderr);
        return args.ExitStatus;
    }
    if (!DisplayAvailable()) {
        std::fputs("Faxe: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset, "
                   "or no X server answers at DISPLAY); "
                   "start it from a desktop session or under a virtual X server: xvfb-run -a Faxe\n",
                   stderr);
        return 1;
    }
    // Qt sees the program's name alone: every argument was the window's, and
    // none may be taken for one of Qt's own options such as -reverse.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    const auto form = args.Path ? CreateFaxForm(*args.Path) : CreateFaxForm();
    form->show();
    return application.exec();
}
