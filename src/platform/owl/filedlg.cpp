/*
 * Runs Qt's file dialog for opening and saving, driven by a data record that the caller owns and
 * reads the result from. Execute turns the record's filters, directory and flags into dialog
 * settings, then passes the chosen path to Confirm for the questions about replacing or creating a
 * file. A "no" there brings the dialog back with the same name; a "yes" stores the path and the
 * filter used.
 */
#include "platform/owl/filedlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "platform/core/messagebox.h"
#include "platform/core/module.h"

namespace vek {
namespace {

constexpr uint32 kStrReplaceFile = 24521;  // "%s already exists.\nDo you want to replace it?"
constexpr uint32 kStrCreateFile = 24522;   // "%s\nThis file does not exist.\nDo you want ..."

// Puts the path in place of each "%s" by hand instead of through printf, so any other percent
// sign, in the format or in the path, stays as it is. The fallback serves when the resources have
// no string of that id.
std::string Formatted(uint32 id, const char* fallback, const std::string& path) {
    const std::string* format = ApplicationModule().FindString(id);
    const std::string f = format ? *format : fallback;
    std::string text;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 's') {
            text += path;
            ++i;
        } else {
            text += f[i];
        }
    }
    return text;
}

std::string Trim(std::string s) {
    // For a string of nothing but spaces the search finds no position, and erase then empties the
    // string.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

TOpenSaveData::TOpenSaveData(uint32 flags, const char* filter, const char* customFilter,
                             const char* initialDir, const char* defExt)
    : Flags(flags),
      Filter(filter ? filter : ""),
      CustomFilter(customFilter ? customFilter : ""),
      InitialDir(initialDir ? initialDir : ""),
      DefExt(defExt ? defExt : "") {}

// "Text|*.txt;*.log|" becomes "Text (*.txt *.log)", and further pairs follow after ";;". A last
// text with no bar after it has no pattern and is dropped.
std::string ToNameFilters(const std::string& filter) {
    std::string result;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos) break;
        const std::size_t end = filter.find('|', bar + 1);
        const std::string text = Trim(filter.substr(start, bar - start));
        std::string patterns =
            filter.substr(bar + 1, (end == std::string::npos ? filter.size() : end) - bar - 1);
        for (char& c : patterns)
            if (c == ';') c = ' ';
        patterns = Trim(patterns);
        const std::string shown = "(" + patterns + ")";
        // The dialog reads the patterns from the last parentheses of each filter.
        const bool hasPatterns = text.size() >= shown.size() &&
                                 text.compare(text.size() - shown.size(), shown.size(), shown) == 0;
        if (!result.empty()) result += ";;";
        // "All (*.*)" with the pattern "*.*" already ends in its patterns and is kept, so they are
        // not shown twice.
        result += hasPatterns ? text : text + " " + shown;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

TOpenSaveDialog::TOpenSaveDialog(TWindow* parent, TOpenSaveData& data, const char* title, bool save)
    : TWindow(parent),
      data_(data),
      title_(title ? title : (save ? "Save As" : "Open")),
      save_(save) {}

TOpenSaveDialog::~TOpenSaveDialog() = default;

// Asks at most one question, since the first needs an existing file and the second one that does
// not exist. Without the matching flag the path is accepted unasked.
bool TOpenSaveDialog::Confirm(const std::string& path) {
    const bool exists = QFileInfo::exists(QString::fromStdString(path));
    if (save_ && exists && (data_.Flags & OFN_OVERWRITEPROMPT))
        return MessageBox(GetParent(),
                          Formatted(kStrReplaceFile,
                                    "%s already exists.\nDo you want to replace it?", path),
                          title_, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    if (!exists && (data_.Flags & OFN_CREATEPROMPT))
        return MessageBox(
                   GetParent(),
                   Formatted(kStrCreateFile,
                             "%s\nThis file does not exist.\nDo you want to create it?", path),
                   title_, MB_YESNO | MB_ICONQUESTION) == IDYES;
    return true;
}

int TOpenSaveDialog::Execute() {
    QWidget* parent = GetParent() ? GetParent()->GetHandle() : nullptr;
    std::string preset = data_.FileName;
    // Cleared at the start, so that the name is empty after a cancel, even one that follows a
    // refused confirmation.
    data_.FileName.clear();
    for (;;) {
        QFileDialog dialog(parent, QString::fromStdString(title_));
        // The same dialog on every desktop, and one that the tests can drive; the questions
        // about replacing and creating files are this program's own.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // With OFN_CREATEPROMPT a name that does not exist has to get past the dialog, or Confirm
        // could never offer to create the file.
        const bool mustExist =
            !save_ && (data_.Flags & OFN_FILEMUSTEXIST) && !(data_.Flags & OFN_CREATEPROMPT);
        dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters =
            QString::fromStdString(ToNameFilters(data_.Filter)).split(";;", Qt::SkipEmptyParts);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // The index counts from 1 and is held to the list: with three filters, 0 selects the
            // first and 9 the third.
            const int index = std::clamp(data_.FilterIndex, 1, static_cast<int>(filters.size()));
            dialog.selectNameFilter(filters[index - 1]);
        }
        if (!data_.DefExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(data_.DefExt));
        if (!data_.InitialDir.empty())
            dialog.setDirectory(QString::fromStdString(data_.InitialDir));
        // Comes after the directory is set: a full path, such as the one just refused, then takes
        // the dialog to its own folder instead of InitialDir.
        if (!preset.empty()) dialog.selectFile(QString::fromStdString(preset));
        // Called on a new dialog in each round, so controls added by a derived class last for one
        // round.
        SetupDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
        const std::string path = dialog.selectedFiles().first().toStdString();
        if (!Confirm(path)) {
            preset = path;
            continue;  // back to the dialog
        }
        data_.FileName = path;
        // A filter that is not in the list gives -1 + 1 = 0, which the next Execute raises to 1.
        data_.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return IDOK;
    }
}

TFileOpenDialog::TFileOpenDialog(TWindow* parent, TOpenSaveData& data, uint32, const char* title,
                                 TModule*)
    : TOpenSaveDialog(parent, data, title, false) {}

TFileSaveDialog::TFileSaveDialog(TWindow* parent, TOpenSaveData& data, uint32, const char* title,
                                 TModule*)
    : TOpenSaveDialog(parent, data, title, true) {}

}  // namespace vek
