#include "platform/owl/rundirdlg.h"

#include <QFileDialog>

#include "platform/owl/window.h"

namespace vek {

bool SelectRunDirectory(TWindow* owner, bool save, std::string& path) {
    QWidget* parent = owner ? owner->GetHandle() : nullptr;
    QFileDialog dialog(parent, save ? "Save Run As" : "Open Run");
    // The same dialog on every desktop, and one that the tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (save) {
        // A directory to put the run in and the run's name, which becomes its directory.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::FileName, "Run &Name:");
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    QString chosen = dialog.selectedFiles().first();
    while (chosen.size() > 1 && chosen.endsWith('/')) chosen.chop(1);
    if (chosen.isEmpty()) return false;
    path = chosen.toStdString();
    return true;
}

}  // namespace vek
