// The tool's start-up up to its first painted window: Qt's German texts
// installed and the form created and shown as the program's main does, then the probe leaves after the first
// paint (see FirstPaint.h). Run from a folder whose ../faxe holds the shares.

#include "FirstPaint.h"

#include "FaxApplication.h"
#include "FaxUnit.h"
#include "GermanTranslations.h"
#include "ShareView.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    InstallGermanTranslations(application);
    const auto form = CreateFaxForm();
    ExitAfterFirstPaint(*form, [&form] {
        for (TShareView* view : {form->Fax1ShowImage, form->Fax2ShowImage, form->Fax3ShowImage, form->Fax4ShowImage,
                                 form->Fax5ShowImage, form->Fax6ShowImage})
            if (view->Picture().isNull())
                return false;
        return form->Store().FaxWidth == MaxPixelCols && form->Store().FaxHeight == MaxPixelRows;
    });
    form->show();
    return application.exec();
}
