#pragma once

class QCoreApplication;

// The window speaks German by design, so Qt's own texts do too, whatever
// the locale says: the folder, save and print dialogs ("Speichern",
// "Abbrechen", "Kopien") and the names of keys in shortcuts ("Strg++").
// Installs Qt's German translations, owned by `application`; false when
// they cannot be read (the package depends on them), and Qt's texts stay
// English.
bool InstallGermanTranslations(QCoreApplication& application);
