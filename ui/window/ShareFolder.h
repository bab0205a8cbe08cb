#pragma once

#include <QString>

#include <optional>

class QMimeData;
class QWidget;

// The folder a path stands for: a folder itself, an existing file (a share
// file, as a file manager passes it) its folder. A path that does not exist
// is taken as a folder, so that loading reports it as it reports a missing
// ../faxe.
QString ShareFolderOf(const QString& path);

// The folder a drop opens: the dropped local folders and files must all stand
// for the same folder (so all six shares may be dropped at once). None for
// anything else: text, remote addresses, files from different folders.
std::optional<QString> DroppedShareFolder(const QMimeData& data);

// For an existing file that is not one of the six share files (any picture
// a file manager hands over): the refusal naming what was expected. None
// for a share file, a folder or a path that does not exist.
std::optional<QString> NotAShareFile(const QString& path);

// What commands that need the shares say while no folder is open.
QString NoFolderOpenText();

// What the views of a window without a folder say: how to open one.
QString NoFolderHint();

// The one picture file (.tif, .tiff, .png, .jpg, .jpeg, in any case) that
// `data` names, if it names exactly one: a fax, a scan or a photo of a page
// to read shares from.
std::optional<QString> DroppedPicture(const QMimeData& data);

// Asks for a folder in the dialog "Faxordner öffnen", starting in `start`;
// empty when the user cancels.
QString AskShareFolder(QWidget* parent, const QString& start);
