#pragma once

#include <QAccessible>

class QWidget;

// What a screen reader is told of the window's own widgets beyond what Qt
// tells: the main window is a frame, the share views pictures, and plain
// widgets that hold a row of choices groups, each under its accessible name.

// Installs the roles; once per program, whatever calls it again.
void InstallAccessibility();

// Has the screen reader take the plain widget `widget` for a `role` (such
// as QAccessible::Grouping), under its accessible name.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);
