// filedlg.h — the common file dialogs: open and save over the same dialog on every desktop,
// with a filter list written "text|pattern|text|pattern|", a default extension, and the
// questions about creating or replacing a file asked through the message-box handler.
#pragma once
#include <string>

#include "platform/core/module.h"
#include "platform/owl/window.h"

class QFileDialog;

namespace vek {

// Flags of the dialogs' data.
enum : uint32 {
    OFN_READONLY = 0x0001,
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_NOCHANGEDIR = 0x0008,
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_CREATEPROMPT = 0x2000,
};

// What the caller gives the dialog and reads back from it.
struct TOpenSaveData {
    TOpenSaveData(uint32 flags = 0, const char* filter = nullptr,
                  const char* customFilter = nullptr, const char* initialDir = nullptr,
                  const char* defExt = nullptr);
    uint32 Flags;
    std::string Filter;  // "text|pattern|" pairs; a pattern may list several, with ';'
    std::string CustomFilter;
    std::string InitialDir;
    std::string DefExt;    // added to a name typed without an extension
    std::string FileName;  // the chosen file (empty after Cancel); a preset name to start with
    int FilterIndex = 1;   // from 1
};

// "text|pattern|..." as the dialog's name filters ("text (patterns)").
std::string ToNameFilters(const std::string& filter);

class TOpenSaveDialog : public TWindow {
public:
    TOpenSaveDialog(TWindow* parent, TOpenSaveData& data, const char* title, bool save);
    ~TOpenSaveDialog() override;
    // Runs the dialog; IDOK with the chosen file in the data's file name, IDCANCEL otherwise.
    int Execute();
    TOpenSaveData& GetData() { return data_; }

protected:
    // Lets a derived dialog add its own controls before the dialog opens.
    virtual void SetupDialog(QFileDialog& /*dialog*/) {}

private:
    // Asks about creating or replacing the chosen file; false sends the user back.
    bool Confirm(const std::string& path);
    TOpenSaveData& data_;
    std::string title_;
    bool save_;
};

class TFileOpenDialog : public TOpenSaveDialog {
public:
    TFileOpenDialog(TWindow* parent, TOpenSaveData& data, uint32 templateId = 0,
                    const char* title = nullptr, TModule* module = nullptr);
};

class TFileSaveDialog : public TOpenSaveDialog {
public:
    TFileSaveDialog(TWindow* parent, TOpenSaveData& data, uint32 templateId = 0,
                    const char* title = nullptr, TModule* module = nullptr);
};

}  // namespace vek
