// controls.h — the check boxes, radio buttons, combo boxes and list boxes of
// the dialogs, and the transfer data of combo and list boxes: the strings, a
// value per item and the selection that a dialog moves into its controls and
// back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/owl/dialog.h"

namespace vek {

// Strings, one value per string and the selection (-1 when none).
class TComboBoxData {
public:
    virtual ~TComboBoxData() = default;

    const std::vector<std::string>& GetStrings() const { return strings_; }
    const std::vector<std::uintptr_t>& GetItemDatas() const { return itemDatas_; }
    int GetCount() const { return static_cast<int>(strings_.size()); }
    void AddString(const std::string& text, bool select = false);
    void AddItemData(std::uintptr_t data) { itemDatas_.push_back(data); }
    // Replaces the string at a position (nothing outside the list).
    void SetString(int index, const std::string& text);
    // Removes the string and its value at a position.
    void RemoveAt(int index);
    virtual void Clear();

    int GetSelIndex() const { return selIndex_; }
    // A position outside the list selects nothing.
    void Select(int index);
    // Selects the first string equal to the text; -1 when there is none.
    int SelectString(const std::string& text);
    // The selected string, or the edit text a transfer brought back.
    const std::string& GetSelection() const { return selection_; }
    void SetSelection(const std::string& text) { selection_ = text; }

private:
    std::vector<std::string> strings_;
    std::vector<std::uintptr_t> itemDatas_;
    int selIndex_ = -1;
    std::string selection_;
};

// As TComboBoxData, with any number of selected positions.
class TListBoxData {
public:
    virtual ~TListBoxData() = default;

    const std::vector<std::string>& GetStrings() const { return strings_; }
    const std::vector<std::uintptr_t>& GetItemDatas() const { return itemDatas_; }
    int GetCount() const { return static_cast<int>(strings_.size()); }
    void AddString(const std::string& text, bool select = false);
    void AddItemData(std::uintptr_t data) { itemDatas_.push_back(data); }
    void SetString(int index, const std::string& text);
    void RemoveAt(int index);
    virtual void Clear();

    // The selected positions in ascending order; GetSelIndex answers the first, or -1.
    const std::vector<int>& GetSelIndices() const { return selIndices_; }
    int GetSelIndex() const { return selIndices_.empty() ? -1 : selIndices_.front(); }
    // Adds the position to the selection (nothing outside the list).
    void Select(int index);
    void ResetSelections() { selIndices_.clear(); }
    int SelectString(const std::string& text);

private:
    std::vector<std::string> strings_;
    std::vector<std::uintptr_t> itemDatas_;
    std::vector<int> selIndices_;
};

// A combo box: a drop-down list, with an edit field when the template says so.
class TComboBox : public TControl {
public:
    TComboBox(TDialog* parent, int id, unsigned textLimit = 0);

    int GetCount() const;
    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);
    void ClearList();
    std::string GetString(int index) const;
    int GetSelIndex() const;
    // -1 clears the selection.
    void SetSelIndex(int index);
    // The edit field's text (the selected string without one).
    std::string GetText() const;
    void SetText(const std::string& text);
    void SetTextLimit(unsigned limit);

    // The first string after position start (from the first item when start is
    // -1 or last) that begins with the text, ignoring case; -1 when none.
    int FindString(const std::string& text, int start = -1) const;
    // The same for a string equal to the whole text.
    int FindStringExact(const std::string& text, int start = -1) const;

    // Set data: the strings and the selection of the data; get data: the
    // selection and the edit text into the data. Answers the number of strings.
    int Transfer(TComboBoxData& data, TTransferDirection direction);
    void SetTransferData(TComboBoxData* data) { transfer_ = data; }
    bool TransferBound(TTransferDirection direction) override;

    // The user chose another item / changed the edit text.
    void OnSelChange(std::function<void()> handler);
    void OnEditChange(std::function<void()> handler);

private:
    void Connect();
    unsigned textLimit_;
    TComboBoxData* transfer_ = nullptr;
    std::function<void()> onSelChange_;
    std::function<void()> onEditChange_;
    bool connected_ = false;
    bool filling_ = false;  // programmatic changes raise no events
};

// A list box, with several selected items when the template says so.
class TListBox : public TControl {
public:
    TListBox(TDialog* parent, int id) : TControl(parent, id) {}

    int GetCount() const;
    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);
    void ClearList();
    std::string GetString(int index) const;
    bool IsMultipleSelection() const;
    // The first selected position, or -1.
    int GetSelIndex() const;
    // Selects only that position (-1: none).
    void SetSelIndex(int index);
    // Selects or deselects one more position of a multiple-selection list.
    void SetSel(int index, bool select);
    int GetSelCount() const;
    std::vector<int> GetSelIndices() const;
    int FindString(const std::string& text, int start = -1) const;
    int FindStringExact(const std::string& text, int start = -1) const;

    int Transfer(TListBoxData& data, TTransferDirection direction);
    void SetTransferData(TListBoxData* data) { transfer_ = data; }
    bool TransferBound(TTransferDirection direction) override;

    // The user chose another item / double-clicked an item (its selection change comes first).
    void OnSelChange(std::function<void()> handler);
    void OnDblClk(std::function<void()> handler);

private:
    TListBoxData* transfer_ = nullptr;
    std::function<void()> onSelChange_;
    std::function<void()> onDblClk_;
    bool connected_ = false;
    bool dblClkConnected_ = false;
    bool filling_ = false;
};

}  // namespace vek
