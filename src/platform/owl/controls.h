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

class QAbstractItemModel;

namespace vek {

// The strings of a combo or list box's transfer data, with one value per string; each kind adds
// its selection.
class TStringsData {
public:
    virtual ~TStringsData() = default;

    const std::vector<std::string>& GetStrings() const { return strings_; }
    const std::vector<std::uintptr_t>& GetItemDatas() const { return itemDatas_; }
    int GetCount() const { return static_cast<int>(strings_.size()); }
    void AddString(const std::string& text, bool select = false);
    void AddItemData(std::uintptr_t data) { itemDatas_.push_back(data); }
    // Replaces the string at a position (nothing outside the list).
    virtual void SetString(int index, const std::string& text);
    // Removes the string and its value at a position.
    virtual void RemoveAt(int index);
    virtual void Clear();

    virtual void Select(int index) = 0;
    // Selects the first string equal to the text; -1 when there is none.
    int SelectString(const std::string& text);

private:
    std::vector<std::string> strings_;
    std::vector<std::uintptr_t> itemDatas_;
};

// Strings, one value per string and the selection (-1 when none).
class TComboBoxData : public TStringsData {
public:
    void SetString(int index, const std::string& text) override;
    void RemoveAt(int index) override;
    void Clear() override;

    int GetSelIndex() const { return selIndex_; }
    // A position outside the list selects nothing.
    void Select(int index) override;
    // The selected string, or the edit text a transfer brought back.
    const std::string& GetSelection() const { return selection_; }
    void SetSelection(const std::string& text) { selection_ = text; }

private:
    int selIndex_ = -1;
    std::string selection_;
};

// As TComboBoxData, with any number of selected positions.
class TListBoxData : public TStringsData {
public:
    void RemoveAt(int index) override;
    void Clear() override;

    // The selected positions in ascending order; GetSelIndex answers the first, or -1.
    const std::vector<int>& GetSelIndices() const { return selIndices_; }
    int GetSelIndex() const { return selIndices_.empty() ? -1 : selIndices_.front(); }
    // Adds the position to the selection (nothing outside the list).
    void Select(int index) override;
    void ResetSelections() { selIndices_.clear(); }

private:
    std::vector<int> selIndices_;
};

// What a combo box and a list box share: the strings of their widget's items, read and searched
// alike, and the transfer data the dialog binds to them.
class TListControl : public TControl {
public:
    using TControl::TControl;

    int GetCount() const;
    std::string GetString(int index) const;
    // The first string after position start (from the first item when start is
    // -1 or last) that begins with the text, ignoring case; -1 when none.
    int FindString(const std::string& text, int start = -1) const;
    // The same for a string equal to the whole text.
    int FindStringExact(const std::string& text, int start = -1) const;

protected:
    // The widget's items; null while there is no widget of the control's kind.
    virtual QAbstractItemModel* Items() const = 0;
};

template <class Data>
class TTransferListControl : public TListControl {
public:
    using TListControl::TListControl;

    // Set data: the data into the control; get data: the control's selection into the data.
    // Answers the number of strings.
    virtual int Transfer(Data& data, TTransferDirection direction) = 0;
    void SetTransferData(Data* data) { transfer_ = data; }
    bool TransferBound(TTransferDirection direction) override {
        if (!transfer_) return false;
        Transfer(*transfer_, direction);
        return true;
    }

private:
    Data* transfer_ = nullptr;
};

// A combo box: a drop-down list, with an edit field when the template says so.
class TComboBox : public TTransferListControl<TComboBoxData> {
public:
    TComboBox(TDialog* parent, int id, unsigned textLimit = 0);

    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);
    void ClearList();
    int GetSelIndex() const;
    // -1 clears the selection.
    void SetSelIndex(int index);
    // The edit field's text (the selected string without one).
    std::string GetText() const;
    void SetText(const std::string& text);
    void SetTextLimit(unsigned limit);

    // Set data: the strings and the selection of the data; get data: the
    // selection and the edit text into the data.
    int Transfer(TComboBoxData& data, TTransferDirection direction) override;

    // The user chose another item / changed the edit text.
    void OnSelChange(std::function<void()> handler);
    void OnEditChange(std::function<void()> handler);

protected:
    QAbstractItemModel* Items() const override;

private:
    void Connect();
    unsigned textLimit_;
    std::function<void()> onSelChange_;
    std::function<void()> onEditChange_;
    bool connected_ = false;
    bool filling_ = false;  // programmatic changes raise no events
};

// A list box, with several selected items when the template says so.
class TListBox : public TTransferListControl<TListBoxData> {
public:
    using TTransferListControl::TTransferListControl;

    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);
    void ClearList();
    bool IsMultipleSelection() const;
    // The first selected position, or -1.
    int GetSelIndex() const;
    // Selects only that position (-1: none).
    void SetSelIndex(int index);
    // Selects or deselects one more position of a multiple-selection list.
    void SetSel(int index, bool select);
    int GetSelCount() const;
    std::vector<int> GetSelIndices() const;

    int Transfer(TListBoxData& data, TTransferDirection direction) override;

    // The user chose another item / double-clicked an item (its selection change comes first).
    void OnSelChange(std::function<void()> handler);
    void OnDblClk(std::function<void()> handler);

protected:
    QAbstractItemModel* Items() const override;

private:
    std::function<void()> onSelChange_;
    std::function<void()> onDblClk_;
    bool connected_ = false;
    bool dblClkConnected_ = false;
    bool filling_ = false;
};

}  // namespace vek
