#pragma once

#include "SampleFolder.h"

#include "FaxApplication.h"
#include "FaxUnit.h"

#include <QApplication>

#include <memory>

// The designed window on the sample shares, shown, on the offscreen
// platform so that the figures do not depend on a display server. Made
// after TakeBenchmarkArguments, so that Qt does not see the library's
// arguments.
class BenchWindow {
public:
    BenchWindow(int& argc, char** argv)
        : application_(Offscreen(argc), argv)
        , form_(CreateFaxForm())
    {
        form_->show();
    }

    const SampleFolder& Folder() const { return folder_; }
    TFaxForm& Form() const { return *form_; }

private:
    static int& Offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    SampleFolder folder_;
    QApplication application_;
    std::unique_ptr<TFaxForm> form_;
};
