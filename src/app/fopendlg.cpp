/*
 * Adds a captioned check box to the file open dialog and copies its state into ticked_ on each
 * click.
 */
#include "app/fopendlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

namespace vek {

FFileOpenDialog::FFileOpenDialog(TWindow* parent, TOpenSaveData& data, const char* caption,
                                 uint32 templateId, const char* title, TModule* module)
    : TFileOpenDialog(parent, data, templateId, title, module), caption_(caption) {}

void FFileOpenDialog::SetupDialog(QFileDialog& dialog) {
    auto* box = new QCheckBox(QString::fromUtf8(caption_ ? caption_ : ""), &dialog);
    box->setObjectName("checkBox1039");
    box->setProperty("vekControlId", kCheckBoxId);
    // Row rowCount() is one past the last, so the box gets a new row; column span -1 reaches the
    // right edge.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, -1, Qt::AlignLeft);
    // Qt emits clicked for user actions, not for setChecked().
    QObject::connect(box, &QCheckBox::clicked, [this] { EvCheckBox(); });
    checkBox_ = box;
}

// A null checkBox_ counts as unticked.
void FFileOpenDialog::EvCheckBox() { ticked_ = checkBox_ && checkBox_->isChecked() ? 1 : 0; }

}  // namespace vek
