#pragma once

// The user's commands as the window tests' scripts spell them, one character
// each: X "Differenzen", A "Und Vkn (alle)", R "Reset", F "Folie
// erstellen", 1 to 6 choose that item of "Referenz-Fax". Each test clicks
// the control ControlFor names, in whatever way it presses it, and lets the
// model Follow.

#include "FaxUnit.h"
#include "WindowChecks.h"
#include "WindowModel.h"

#include <QAbstractButton>
#include <QChar>
#include <QPushButton>

// The button or radio item of `step`; none for a character that is no command.
inline QAbstractButton* ControlFor(const TFaxForm& form, QChar step)
{
    switch (step.unicode()) {
    case u'X':
        return form.XorButton;
    case u'A':
        return form.AndButton;
    case u'R':
        return form.ResetButton;
    case u'F':
        return form.FolieButton;
    default:
        break;
    }
    if (step >= u'1' && step <= QChar(u'0' + FaxCount))
        return ReferenzItem(form, step.digitValue());
    return nullptr;
}

// What the window shows and holds after `step`, in the model. "Folie
// erstellen" changes nothing the model keeps: its foil is the test's to note.
inline void Follow(WindowModel& model, QChar step)
{
    switch (step.unicode()) {
    case u'X':
        model.Differenzen();
        return;
    case u'A':
        model.UndVkn();
        return;
    case u'R':
        model.Reset();
        return;
    case u'F':
        return;
    default:
        model.Select(step.digitValue());
        return;
    }
}
