#include "platform/owl/controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

namespace vek {
namespace {

bool StartsWithNoCase(const QString& s, const QString& prefix) {
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

bool EqualsNoCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The search of a list's strings after start, wrapping round to the first.
template <class Match>
int FindAfter(int count, int start, Match match) {
    if (count <= 0) return -1;
    const int first = (start < 0 || start >= count - 1) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (match(i)) return i;
    }
    return -1;
}

template <class Strings>
void RemoveFrom(Strings& strings, std::vector<std::uintptr_t>& datas, int index) {
    if (index < 0 || index >= static_cast<int>(strings.size())) return;
    strings.erase(strings.begin() + index);
    if (index < static_cast<int>(datas.size())) datas.erase(datas.begin() + index);
}

}  // namespace

// --- transfer data ---

void TComboBoxData::AddString(const std::string& text, bool select) {
    strings_.push_back(text);
    if (select) Select(GetCount() - 1);
}

void TComboBoxData::SetString(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return;
    strings_[static_cast<std::size_t>(index)] = text;
    if (index == selIndex_) selection_ = text;
}

void TComboBoxData::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    RemoveFrom(strings_, itemDatas_, index);
    if (selIndex_ == index) {
        selIndex_ = -1;
        selection_.clear();
    } else if (selIndex_ > index) {
        --selIndex_;
    }
}

void TComboBoxData::Clear() {
    strings_.clear();
    itemDatas_.clear();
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
    selection_ = strings_[static_cast<std::size_t>(index)];
}

int TComboBoxData::SelectString(const std::string& text) {
    const auto it = std::find(strings_.begin(), strings_.end(), text);
    Select(it == strings_.end() ? -1 : static_cast<int>(it - strings_.begin()));
    return selIndex_;
}

void TListBoxData::AddString(const std::string& text, bool select) {
    strings_.push_back(text);
    if (select) Select(GetCount() - 1);
}

void TListBoxData::SetString(int index, const std::string& text) {
    if (index >= 0 && index < GetCount()) strings_[static_cast<std::size_t>(index)] = text;
}

void TListBoxData::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    RemoveFrom(strings_, itemDatas_, index);
    std::erase(selIndices_, index);
    for (int& i : selIndices_)
        if (i > index) --i;
}

void TListBoxData::Clear() {
    strings_.clear();
    itemDatas_.clear();
    selIndices_.clear();
}

void TListBoxData::Select(int index) {
    if (index < 0 || index >= GetCount()) return;
    const auto it = std::lower_bound(selIndices_.begin(), selIndices_.end(), index);
    if (it == selIndices_.end() || *it != index) selIndices_.insert(it, index);
}

int TListBoxData::SelectString(const std::string& text) {
    const auto it = std::find(strings_.begin(), strings_.end(), text);
    if (it == strings_.end()) return -1;
    const int index = static_cast<int>(it - strings_.begin());
    Select(index);
    return index;
}

// --- combo boxes ---

namespace {
QComboBox* Combo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
QListWidget* List(QWidget* w) { return qobject_cast<QListWidget*>(w); }
}  // namespace

TComboBox::TComboBox(TDialog* parent, int id, unsigned textLimit)
    : TControl(parent, id), textLimit_(textLimit) {}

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
    if (!combo || connected_) return;
    connected_ = true;
    if (textLimit_ > 0) SetTextLimit(textLimit_);
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), [this](int) {
        if (!filling_ && onSelChange_) onSelChange_();
    });
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, [this](const QString&) {
            if (!filling_ && onEditChange_) onEditChange_();
        });
}

int TComboBox::GetCount() const {
    QComboBox* combo = Combo(GetHandle());
    return combo ? combo->count() : 0;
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
    return combo->count();
}

void TComboBox::ClearList() {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return;
    filling_ = true;
    const QString text = combo->isEditable() ? combo->currentText() : QString();
    combo->clear();
    if (combo->isEditable()) combo->setEditText(text);
    filling_ = false;
}

std::string TComboBox::GetString(int index) const {
    QComboBox* combo = Combo(GetHandle());
    if (!combo || index < 0 || index >= combo->count()) return {};
    return combo->itemText(index).toStdString();
}

int TComboBox::GetSelIndex() const {
    QComboBox* combo = Combo(GetHandle());
    return combo ? combo->currentIndex() : -1;
}

void TComboBox::SetSelIndex(int index) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return;
    filling_ = true;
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
        combo->setCurrentIndex(-1);
        combo->setEditText(QString::fromStdString(shown));
    } else {
        combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
    }
    filling_ = false;
}

void TComboBox::SetTextLimit(unsigned limit) {
    textLimit_ = limit;
    if (QComboBox* combo = Combo(GetHandle()); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(limit > 0 ? static_cast<int>(limit) : 32767);
}

int TComboBox::FindString(const std::string& text, int start) const {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return -1;
    const QString t = QString::fromStdString(text);
    return FindAfter(combo->count(), start,
                     [&](int i) { return StartsWithNoCase(combo->itemText(i), t); });
}

int TComboBox::FindStringExact(const std::string& text, int start) const {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return -1;
    const QString t = QString::fromStdString(text);
    return FindAfter(combo->count(), start,
                     [&](int i) { return EqualsNoCase(combo->itemText(i), t); });
}

int TComboBox::Transfer(TComboBoxData& data, TTransferDirection direction) {
    QComboBox* combo = Combo(GetHandle());
    if (!combo) return 0;
    Connect();
    if (direction == tdSetData) {
        filling_ = true;
        combo->clear();
        for (const std::string& s : data.GetStrings()) combo->addItem(QString::fromStdString(s));
        combo->setCurrentIndex(data.GetSelIndex());
        if (data.GetSelIndex() < 0 && combo->isEditable())
            combo->setEditText(QString::fromStdString(data.GetSelection()));
        filling_ = false;
    } else {
        const int index = combo->currentIndex();
        const std::string text = combo->currentText().toStdString();
        if (index >= 0 && index < data.GetCount() && data.GetStrings()[index] == text) {
            data.Select(index);
        } else {
            data.Select(-1);
            data.SetSelection(text);
        }
    }
    return data.GetCount();
}

bool TComboBox::TransferBound(TTransferDirection direction) {
    if (!transfer_) return false;
    Transfer(*transfer_, direction);
    return true;
}

// --- list boxes ---

int TListBox::GetCount() const {
    QListWidget* list = List(GetHandle());
    return list ? list->count() : 0;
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
    delete list->takeItem(index);
    return list->count();
}

void TListBox::ClearList() {
    if (QListWidget* list = List(GetHandle())) list->clear();
}

std::string TListBox::GetString(int index) const {
    QListWidget* list = List(GetHandle());
    if (!list || index < 0 || index >= list->count()) return {};
    return list->item(index)->text().toStdString();
}

bool TListBox::IsMultipleSelection() const {
    QListWidget* list = List(GetHandle());
    return list && list->selectionMode() == QAbstractItemView::MultiSelection;
}

std::vector<int> TListBox::GetSelIndices() const {
    std::vector<int> out;
    QListWidget* list = List(GetHandle());
    if (!list) return out;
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
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    filling_ = false;
}

void TListBox::SetSel(int index, bool select) {
    QListWidget* list = List(GetHandle());
    if (!list || index < 0 || index >= list->count()) return;
    filling_ = true;
    if (!IsMultipleSelection() && select) list->clearSelection();
    list->item(index)->setSelected(select);
    filling_ = false;
}

int TListBox::FindString(const std::string& text, int start) const {
    QListWidget* list = List(GetHandle());
    if (!list) return -1;
    const QString t = QString::fromStdString(text);
    return FindAfter(list->count(), start,
                     [&](int i) { return StartsWithNoCase(list->item(i)->text(), t); });
}

int TListBox::FindStringExact(const std::string& text, int start) const {
    QListWidget* list = List(GetHandle());
    if (!list) return -1;
    const QString t = QString::fromStdString(text);
    return FindAfter(list->count(), start,
                     [&](int i) { return EqualsNoCase(list->item(i)->text(), t); });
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
        data.ResetSelections();
        for (int i : GetSelIndices()) data.Select(i);
    }
    return data.GetCount();
}

bool TListBox::TransferBound(TTransferDirection direction) {
    if (!transfer_) return false;
    Transfer(*transfer_, direction);
    return true;
}

void TListBox::OnSelChange(std::function<void()> handler) {
    onSelChange_ = std::move(handler);
    QListWidget* list = List(GetHandle());
    if (!list || connected_) return;
    connected_ = true;
    QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
        if (!filling_ && onSelChange_) onSelChange_();
    });
}

void TListBox::OnDblClk(std::function<void()> handler) {
    onDblClk_ = std::move(handler);
    QListWidget* list = List(GetHandle());
    if (!list || dblClkConnected_) return;
    dblClkConnected_ = true;
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
        if (!filling_ && onDblClk_) onDblClk_();
    });
}

}  // namespace vek
