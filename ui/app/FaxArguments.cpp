#include "FaxArguments.h"

#include "FaxeVersion.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

constexpr int ExitUsage = 2;

FaxArguments UsageError(const QString& program, const QString& what)
{
    FaxArguments result;
    result.OpenWindow = false;
    result.ExitStatus = ExitUsage;
    result.Err = QStringLiteral("%1: %2 (see %1 --help)\n").arg(program, what);
    return result;
}

} // namespace

FaxArguments ParseFaxArguments(const QStringList& arguments)
{
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("Faxe"))).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Breaks the key reused for six visual-cryptography faxes, crypt1_fax.pbm to crypt6_fax.pbm.\n"
                       "Reads them from FOLDER (or from the folder of the share file FILE), else from ../faxe\n"
                       "relative to the working folder, and writes the foil folie<N>.pbm next to them.\n"
                       "In the window, Ctrl+O or dropping a folder or share file opens another folder;\n"
                       "Alt+1 to Alt+6 open the menu of view 1 to 6 (the menu key or Shift+F10 that of\n"
                       "the reference); Ctrl+Q closes the window."));
    // Help and version by hand: Qt's own options would list Qt's arguments,
    // which the window does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    // The desktop menu's start: without a file to open, reading ../faxe
    // would only greet the user with an error box.
    const QCommandLineOption choose(
        QStringLiteral("choose"),
        QStringLiteral("Without FOLDER or FILE, read nothing at start and ask for the folder at once "
                       "(\"Faxordner öffnen\"); cancelled, the window stays empty. With one, open it as without "
                       "this option."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(choose);
    parser.addPositionalArgument(QStringLiteral("FOLDER|FILE"),
                                 QStringLiteral("The folder of the six shares, or one of the share files in it."),
                                 QStringLiteral("[--] [FOLDER|FILE]"));

    if (!parser.parse(arguments))
        return UsageError(program, parser.errorText());
    FaxArguments result;
    if (parser.isSet(help)) {
        result.OpenWindow = false;
        // Qt names the program by the path it was started with, or by a
        // placeholder before the application object exists; the usage line
        // names it as the user knows it.
        const QString text = parser.helpText();
        result.Out =
            QStringLiteral("Usage: %1 [options] [--] [FOLDER|FILE]").arg(program) + text.mid(text.indexOf(u'\n'));
        return result;
    }
    if (parser.isSet(version)) {
        result.OpenWindow = false;
        result.Out = QStringLiteral("%1 %2\n").arg(program, QString::fromUtf8(FaxeVersion));
        return result;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1)
        return UsageError(program, QStringLiteral("takes one folder or share file, not %1").arg(paths.size()));
    if (paths.size() == 1) {
        // An empty name would make the share files "/crypt1_fax.pbm".
        if (paths.front().isEmpty())
            return UsageError(program, QStringLiteral("the folder name is empty"));
        result.Path = paths.front();
    }
    result.ChooseFolder = parser.isSet(choose) && !result.Path;
    return result;
}
