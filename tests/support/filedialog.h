// filedialog.h — the common file dialogs under test: a Qt application with the program's
// texts, a scratch directory for the files they show, scripted message boxes, and a name typed
// into a dialog's file name field as the user types it there.
#pragma once
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <string>

#include "platform/core/messagebox.h"
#include "platform/owl/qtapp.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek::test {

inline void TypeFileName(QFileDialog* d, const std::string& name) {
    d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        LoadApplicationResources();
    }
    TempDir dir;
    ScopedScriptedMessageBoxes boxes;
};

}  // namespace vek::test
