#include "FaxApplication.h"
#include "FaxArguments.h"
#include "FaxUnit.h"
#include "GermanTranslations.h"
#include "RememberNothing.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What Qt says while the application object starts, held back until it is
// known whether a display can be used.
struct HeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

std::vector<HeldMessage>& Held()
{
    static std::vector<HeldMessage> messages;
    return messages;
}

// Without a display it can use (none named, an X server that is gone, a
// Wayland socket that is not there, a platform plugin that is missing) Qt
// prints a page about platform plugins and aborts. The user gets one line
// instead, and the exit status of a failure.
void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs("Faxe: no display to open the window on (none is named in DISPLAY or WAYLAND_DISPLAY, "
                   "or the one named cannot be used); "
                   "start it from a desktop session or under a virtual X server: xvfb-run -a Faxe\n",
                   stderr);
        std::_Exit(1);
    }
    Held().push_back({type, QByteArray(context.category ? context.category : ""), text});
}

// Hands the held messages to Qt's own handler, as if they had just come.
void PassOnHeldMessages()
{
    for (const HeldMessage& message : Held()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        qt_message_output(message.Type, context, message.Text);
    }
    Held().clear();
}

// Without a session bus libdbus starts one itself when Qt first asks for it
// (dbus-launch, where dbus-x11 is installed): a daemon that outlives the
// program, and ~/.dbus in the user's home. Where no bus is named and none is
// where libdbus looks for one ($XDG_RUNTIME_DIR/bus, a socket of this
// user's), the program names a bus of a kind libdbus does not know, so that
// the connection fails at once and nothing is started or written.
void StartNoSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus { };
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
        bus.st_uid == ::geteuid())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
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
    RememberNothing();
    StartNoSessionBus();
    // Qt sees the program's name alone: every argument was the window's, and
    // none may be taken for one of Qt's own options such as -reverse.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(StartMessage);
    QApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    PassOnHeldMessages();
    InstallGermanTranslations(application);
    const auto form = args.ChooseFolder ? CreateChoosingFaxForm()
                      : args.Path       ? CreateFaxForm(*args.Path)
                                        : CreateFaxForm();
    form->show();
    return application.exec();
}
