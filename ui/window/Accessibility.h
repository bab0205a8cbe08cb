#pragma once

#include <QWidget>

// What a screen reader is told of the window's own widgets beyond what Qt
// tells: the main window is a frame, the share views pictures, and a row of
// choices a group, each under its accessible name.

// Installs the roles; once per program, whatever calls it again.
void InstallAccessibility();

// A plain widget that holds a row of choices; a screen reader takes it for
// a group under its accessible name.
class TChoiceRow : public QWidget {
    Q_OBJECT

public:
    explicit TChoiceRow(QWidget* parent = nullptr);
};
