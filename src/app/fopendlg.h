// fopendlg.h — the file-open dialog with one extra check box whose caption the caller chooses
// ("Import As Background", "Import Shielding Factors"); afterwards the caller reads whether the
// box was ticked.
#pragma once
#include <QPointer>

#include "platform/owl/filedlg.h"

class QCheckBox;

namespace vek {

class FFileOpenDialog : public TFileOpenDialog {
public:
    static constexpr int kCheckBoxId = 1039;
    // The caption is not copied: the caller keeps it alive while the dialog exists.
    FFileOpenDialog(TWindow* parent, TOpenSaveData& data, const char* caption, uint32 templateId,
                    const char* title, TModule* module = nullptr);
    // A click of the box: ticked follows its state.
    void EvCheckBox();
    // 1 when the box was ticked at its last click, 0 when never clicked or unticked.
    int16 IsChecked() const { return ticked_; }

protected:
    // The check box joins the dialog's own layout, below its fields.
    void SetupDialog(QFileDialog& dialog) override;

private:
    int16 ticked_ = 0;
    const char* caption_;
    QPointer<QCheckBox> checkBox_;
};

}  // namespace vek
