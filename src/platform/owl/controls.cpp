/*
 * Keeps the strings and selections of combo and list boxes, both in the Qt widgets and in plain
 * data objects, and copies between the two in Transfer. The controls look up their widget at each
 * call and do nothing, or answer -1, 0 or empty, when it is missing. Searching and reading strings
 * is shared through the item model that each control supplies. Most changes made by the program
 * set filling_ while they run, so that the handlers hear of the user's changes and not of these.
 * The combo box connects its signals late, once the widget is there.
 */
#include "platform/owl/controls.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

namespace vek {
namespace {

// The search of a list's strings after start, wrapping round to the first.
template <class Match>
int FindAfter(int count, int start, Match match) {
    if (count <= 0) return -1;
    // With 5 strings and start 3 the order is 4, 0, 1, 2, 3, so the start itself is looked at
    // last. A start of -1, or of 4 or more, begins at 0.
    const int first = (start < 0 || start >= count - 1) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (match(i)) return i;
    }
    return -1;
}

}  // namespace

// --- transfer data ---

void TStringsData::AddString(const std::string& text, bool select) {
    strings_.push_back(text);
    // The string goes in first, because Select accepts only an index already in the list.
    if (select) Select(GetCount() - 1);
}

void TStringsData::SetString(int index, const std::string& text) {
    if (index >= 0 && index < GetCount()) strings_[static_cast<std::size_t>(index)] = text;
}

void TStringsData::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    strings_.erase(strings_.begin() + index);
    // The item data may be shorter than the strings, so it has its own bounds check. Erasing at
    // the same index keeps the two lined up.
    if (index < static_cast<int>(itemDatas_.size())) itemDatas_.erase(itemDatas_.begin() + index);
}

void TStringsData::Clear() {
    strings_.clear();
    itemDatas_.clear();
}

int TStringsData::SelectString(const std::string& text) {
    const auto it = std::find(strings_.begin(), strings_.end(), text);
    const int index = it == strings_.end() ? -1 : static_cast<int>(it - strings_.begin());
    // The match is exact, case included. When nothing matches, -1 goes to Select: TComboBoxData
    // clears its selection on it, TListBoxData ignores it and keeps what was selected.
    Select(index);
    return index;
}

void TComboBoxData::SetString(int index, const std::string& text) {
    TStringsData::SetString(index, text);
    // selection_ is a copy of the selected text and has to follow when that string changes.
    if (index >= 0 && index == selIndex_) selection_ = text;
}

void TComboBoxData::RemoveAt(int index) {
    // The base class makes the same check but does not report it; without this one the selection
    // would shift although no string was removed.
    if (index < 0 || index >= GetCount()) return;
    TStringsData::RemoveAt(index);
    if (selIndex_ == index) {
        selIndex_ = -1;
        selection_.clear();
    } else if (selIndex_ > index) {
        // The selected string moved up by one: with 3 selected, removing 1 leaves 2 selected, and
        // selection_ still holds the right text.
        --selIndex_;
    }
}

void TComboBoxData::Clear() {
    TStringsData::Clear();
    selIndex_ = -1;
    selection_.clear();
}

void TComboBoxData::Select(int index) {
    if (index < 0 || index >= GetCount()) {
        selIndex_ = -1;
        selection_.clear();
        return;
    }
    selIndex_ = index;
    selection_ = GetStrings()[static_cast<std::size_t>(index)];
}

void TListBoxData::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    TStringsData::RemoveAt(index);
    // Drops the removed index and moves the later ones down: {1, 3, 5} without string 3 becomes
    // {1, 4}. The order stays ascending, as Select needs it.
    std::erase(selIndices_, index);
    for (int& i : selIndices_)
        if (i > index) --i;
}

void TListBoxData::Clear() {
    TStringsData::Clear();
    selIndices_.clear();
}

void TListBoxData::Select(int index) {
    if (index < 0 || index >= GetCount()) return;
    // The binary search relies on ascending indices and keeps them so, without duplicates:
    // selecting 2 in {1, 4} gives {1, 2, 4}, and selecting 4 again changes nothing.
    const auto it = std::lower_bound(selIndices_.begin(), selIndices_.end(), index);
    if (it == selIndices_.end() || *it != index) selIndices_.insert(it, index);
}

// --- what both boxes share ---

int TListControl::GetCount() const {
    const QAbstractItemModel* items = Items();
    return items ? items->rowCount() : 0;
}

std::string TListControl::GetString(int index) const {
    const QAbstractItemModel* items = Items();
    if (!items || index < 0 || index >= items->rowCount()) return {};
    return items->index(index, 0).data(Qt::DisplayRole).toString().toStdString();
}

// Matches the beginning of a string without regard to case. An empty text therefore matches the
// first string looked at.
int TListControl::FindString(const std::string& text, int start) const {
    const QString t = QString::fromStdString(text);
    return FindAfter(GetCount(), start, [&](int i) {
        return QString::fromStdString(GetString(i)).startsWith(t, Qt::CaseInsensitive);
    });
}

// Exact refers to the length only: the whole string must match, but case is still ignored.
int TListControl::FindStringExact(const std::string& text, int start) const {
    const QString t = QString::fromStdString(text);
    return FindAfter(GetCount(), start, [&](int i) {
        return QString::fromStdString(GetString(i)).compare(t, Qt::CaseInsensitive) == 0;
    });
}

// --- combo boxes ---

namespace {
// The cast answers null both for a missing widget and for one of another class, so one null test
// in the callers covers both.
QComboBox* Combo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
QListWidget* List(QWidget* w) { return qobject_cast<QListWidget*>(w); }
}  // namespace

TComboBox::TComboBox(TDialog* parent, int id, unsigned textLimit)
    : TTransferListControl(parent, id), textLimit_(textLimit) {}

QAbstractItemModel* TComboBox::Items() const {
    QComboBox* combo = Combo(GetHandle());
    return combo ? combo->model() : nullptr;
}

void TComboBox::OnSelChange(std::function<void()> handler) {
    onSelChange_ = std::move(handler);
    Connect();
}

void TComboBox::OnEditChange(std::function<void()> handler) {
    onEditChange_ = std::move(handler);
    Connect();
}

void TComboBox::Connect() {
    QComboBox* combo = Combo(GetHandle());
    // Called from several places, since the widget may not exist yet when a handler is set. The
    // flag keeps the signals from being connected twice, which would run a handler twice per
    // change.
    if (!combo || connected_) return;
    connected_ = true;
    // A limit given to the constructor reaches the widget only here.
    if (textLimit_ > 0) SetTextLimit(textLimit_);
    // Qt emits activated only for a choice by the user. The lambda reads onSelChange_ when it
    // runs, so a handler set later takes effect without a new connection.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), [this](int) {
        if (!filling_ && onSelChange_) onSelChange_();
    });
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, [this](const QString&) {
            if (!filling_ && onEditChange_) onEditChange_();
        });
}

int TComboBox::AddString(const std::string& text) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return -1;
    Connect();
    filling_ = true;
    combo->addItem(QString::fromStdString(text));
    filling_ = false;
    return combo->count() - 1;
}

int TComboBox::InsertString(const std::string& text, int index) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return -1;
    // An index out of range appends: 9 in a list of 3 becomes 3, and the index really used is
    // answered.
    if (index < 0 || index > combo->count()) index = combo->count();
    filling_ = true;
    combo->insertItem(index, QString::fromStdString(text));
    filling_ = false;
    return index;
}

int TComboBox::DeleteString(int index) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo || index < 0 || index >= combo->count()) return -1;
    filling_ = true;
    combo->removeItem(index);
    filling_ = false;
    // Answers the number of strings left, not the index removed.
    return combo->count();
}

void TComboBox::ClearList() {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return;
    filling_ = true;
    // clear() also empties the edit field, so text the user typed is saved and put back.
    const QString text = combo->isEditable() ? combo->currentText() : QString();
    combo->clear();
    if (combo->isEditable()) combo->setEditText(text);
    filling_ = false;
}

int TComboBox::GetSelIndex() const {
    QComboBox* combo = Combo(GetHandle());
    return combo ? combo->currentIndex() : -1;
}

void TComboBox::SetSelIndex(int index) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return;
    filling_ = true;
    // An index out of range removes the selection instead of being ignored.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    filling_ = false;
}

std::string TComboBox::GetText() const {
    QComboBox* combo = Combo(GetHandle());
    return combo ? combo->currentText().toStdString() : std::string();
}

void TComboBox::SetText(const std::string& text) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return;
    filling_ = true;
    if (combo->isEditable()) {
        std::string shown = text;
        if (textLimit_ > 0 && shown.size() > textLimit_) shown.resize(textLimit_);
        // Setting the index to -1 empties the edit field, so it has to come before the text.
        // Afterwards GetSelIndex answers -1, even if the text equals one of the strings.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString::fromStdString(shown));
    } else {
        // findText answers -1 for an unknown text, which leaves nothing selected.
        combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
    }
    filling_ = false;
}

void TComboBox::SetTextLimit(unsigned limit) {
    textLimit_ = limit;
    // 0 means no limit of our own; 32767 is the default maximum of QLineEdit. Without an edit
    // field the limit is only remembered.
    if (QComboBox* combo = Combo(GetHandle()); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(limit > 0 ? static_cast<int>(limit) : 32767);
}

int TComboBox::Transfer(TComboBoxData& data, TTransferDirection direction) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return 0;
    Connect();
    if (direction == tdSetData) {
        filling_ = true;
        combo->clear();
        for (const std::string& s : data.GetStrings()) combo->addItem(QString::fromStdString(s));
        // Needed even for -1, since Qt selects the first item by itself when it is added to an
        // empty combo box.
        combo->setCurrentIndex(data.GetSelIndex());
        if (data.GetSelIndex() < 0 && combo->isEditable())
            combo->setEditText(QString::fromStdString(data.GetSelection()));
        filling_ = false;
    } else {
        const int index = combo->currentIndex();
        const std::string text = combo->currentText().toStdString();
        // Typing in the edit field can leave the index on the old item. If item 2 is "Ten" and the
        // user makes it "Tenth", the index is still 2 but the text differs, so it is stored as
        // free text.
        if (index >= 0 && index < data.GetCount() && data.GetStrings()[index] == text) {
            data.Select(index);
        } else {
            // Select(-1) also clears the stored text, so SetSelection must follow it.
            data.Select(-1);
            data.SetSelection(text);
        }
    }
    return data.GetCount();
}

// --- list boxes ---

QAbstractItemModel* TListBox::Items() const {
    QListWidget* list = List(GetHandle());
    return list ? list->model() : nullptr;
}

int TListBox::AddString(const std::string& text) {
    QListWidget* list = List(GetHandle());
    if (!list) return -1;
    list->addItem(QString::fromStdString(text));
    return list->count() - 1;
}

int TListBox::InsertString(const std::string& text, int index) {
    QListWidget* list = List(GetHandle());
    if (!list) return -1;
    if (index < 0 || index > list->count()) index = list->count();
    list->insertItem(index, QString::fromStdString(text));
    return index;
}

int TListBox::DeleteString(int index) {
    QListWidget* list = List(GetHandle());
    if (!list || index < 0 || index >= list->count()) return -1;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete list->takeItem(index);
    return list->count();
}

void TListBox::ClearList() {
    if (QListWidget* list = List(GetHandle())) list->clear();
}

bool TListBox::IsMultipleSelection() const {
    QListWidget* list = List(GetHandle());
    // Only MultiSelection counts; a list in ExtendedSelection mode answers false.
    return list && list->selectionMode() == QAbstractItemView::MultiSelection;
}

std::vector<int> TListBox::GetSelIndices() const {
    std::vector<int> out;
    QListWidget* list = List(GetHandle());
    if (!list) return out;
    // Rows are visited from the top, so the result is ascending and GetSelIndex answers the
    // topmost selected row.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.push_back(i);
    return out;
}

int TListBox::GetSelIndex() const {
    const std::vector<int> sel = GetSelIndices();
    return sel.empty() ? -1 : sel.front();
}

int TListBox::GetSelCount() const { return static_cast<int>(GetSelIndices().size()); }

void TListBox::SetSelIndex(int index) {
    QListWidget* list = List(GetHandle());
    if (!list) return;
    filling_ = true;
    list->clearSelection();
    if (index >= 0 && index < list->count()) {
        list->item(index)->setSelected(true);
        // NoUpdate moves the current row along without touching the selection just made.
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    filling_ = false;
}

void TListBox::SetSel(int index, bool select) {
    QListWidget* list = List(GetHandle());
    if (!list || index < 0 || index >= list->count()) return;
    filling_ = true;
    // In a single-selection list the old choice is cleared first, so that the new one replaces it.
    // Deselecting leaves the other rows alone.
    if (!IsMultipleSelection() && select) list->clearSelection();
    list->item(index)->setSelected(select);
    filling_ = false;
}

int TListBox::Transfer(TListBoxData& data, TTransferDirection direction) {
    QListWidget* list = List(GetHandle());
    if (!list) return 0;
    if (direction == tdSetData) {
        filling_ = true;
        list->clear();
        for (const std::string& s : data.GetStrings()) list->addItem(QString::fromStdString(s));
        for (int i : data.GetSelIndices())
            if (i >= 0 && i < list->count()) list->item(i)->setSelected(true);
        filling_ = false;
    } else {
        // Select only adds indices, so without the reset the old ones would stay beside those read
        // from the widget.
        data.ResetSelections();
        for (int i : GetSelIndices()) data.Select(i);
    }
    return data.GetCount();
}

void TListBox::OnSelChange(std::function<void()> handler) {
    onSelChange_ = std::move(handler);
    QListWidget* list = List(GetHandle());
    // The first call that finds the widget makes the connection, so a handler must be set while
    // the list exists. Later calls only replace the handler.
    if (!list || connected_) return;
    connected_ = true;
    // Unlike the combo box's activated, this signal also fires when the program changes the
    // selection, which is why filling_ is tested.
    QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
        if (!filling_ && onSelChange_) onSelChange_();
    });
}

void TListBox::OnDblClk(std::function<void()> handler) {
    onDblClk_ = std::move(handler);
    QListWidget* list = List(GetHandle());
    if (!list || dblClkConnected_) return;
    // Has a flag of its own, because the two handlers can be set independently and in either
    // order.
    dblClkConnected_ = true;
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
        if (!filling_ && onDblClk_) onDblClk_();
    });
}

}  // namespace vek
