#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// What an error box showed.
struct SeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    qsizetype ButtonCount;
};

// Presses OK on every message box as soon as it is up, noting what it showed,
// so that a box never stops the soak and no box goes unnoticed.
class ErrorBoxWatcher {
public:
    ErrorBoxWatcher()
    {
        Timer.setInterval(1);
        QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
        Timer.start();
    }

    // The boxes seen since the last call.
    QList<SeenBox> Take() { return std::exchange(Seen, {}); }

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            Seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->buttons().size()});
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    QList<SeenBox> Seen;
    QTimer Timer;
};
