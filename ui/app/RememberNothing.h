#pragma once

// Makes Qt keep nothing of this run for the next: its user settings, where
// the file dialog stores its history and the last folder, go to a place
// under which no file or folder can ever be created, and every dialog is
// Qt's own, since a platform's dialog keeps a history of its own (recent
// files, window sizes) out of the program's reach. Nothing is created, so
// nothing is left behind either when the program is killed. Call before the
// first dialog, best before the application object exists.
void RememberNothing();
