/*
 * Shows a run's lines of text in a Qt list widget that is at once a document view and a window.
 * Lines appended before the widget exists wait in pending_; CreateHandle moves them into the list,
 * and from then on the widget alone holds the text. AppendLine and Lines therefore choose between
 * the two by whether the handle is there. Caption changes go to the parent window's title.
 */
#include "views/listview.h"

#include <QListWidget>

#include "document/zordoc.h"
#include "resources/ids.h"
#include "views/viewtpl.h"
#include "views/zorview.h"

namespace vek {

FListView::FListView(TDocument& document, TWindow* parent) : TView(document), TWindow(parent, "") {
    // The edit commands do nothing here.
    for (uint32 id = kCmEditFirst; id <= kCmEditLast; ++id) {
        SetCommandHandler(id, [] {});
        SetCommandEnabler(id, [](TCommandEnabler& ce) { ce.Enable(false); });
    }
    // Never changed: closing or committing the run asks nothing about it.
    TNotifyTable& r = Responses();
    r.On<vnDocClosed>([] { return true; });
    r.On<vnCommit>([](const bool&) { return true; });
    r.On<vnRevert>([](const bool&) { return true; });
    r.On<vnIsDirty>([] { return false; });
    r.On<vnIsWindow>(
        [this](const TWindow& window) { return &window == static_cast<TWindow*>(this); });
}

FListView::~FListView() = default;

const char* FListView::StaticName() { return "List View"; }

QWidget* FListView::CreateHandle(QWidget* parentWidget) {
    auto* list = new QListWidget(parentWidget);
    // Sorting stays off so that the lines keep the order in which they were appended.
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const std::string& line : pending_) list->addItem(QString::fromStdString(line));
    // Emptied once moved, or creating the handle again would add the same lines twice.
    pending_.clear();
    return list;
}

void FListView::SetupWindow() {
    if (QWidget* w = GetHandle()) w->resize(500, 300);
    if (GetParent()) GetParent()->SetCaption(GetTitle());
}

std::string FListView::GetTitle() const {
    return FZORView::WindowCaption(caption_, GetDocument().GetTitle());
}

// The title passed in is ignored: GetTitle builds the text from caption_ and the document's own
// title. The index is kept for SetCaption to pass on again.
bool FListView::SetDocTitle(const char*, int index) {
    titleIndex_ = static_cast<int16>(index);
    if (GetParent()) GetParent()->SetCaption(GetTitle());
    return true;
}

void FListView::Clear() {
    pending_.clear();
    if (auto* list = qobject_cast<QListWidget*>(GetHandle())) list->clear();
}

void FListView::AppendLine(const std::string& text) {
    // qobject_cast gives null for a null handle too, so one test covers the time before creation.
    if (auto* list = qobject_cast<QListWidget*>(GetHandle()))
        list->addItem(QString::fromStdString(text));
    else
        pending_.push_back(text);
}

void FListView::SetCaption(const std::string& caption) {
    caption_ = caption;
    SetDocTitle(GetDocument().GetTitle().c_str(), titleIndex_);
}

std::vector<std::string> FListView::Lines() const {
    std::vector<std::string> lines;
    if (const auto* list = qobject_cast<const QListWidget*>(GetHandle()))
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
    else
        lines = pending_;
    return lines;
}

void InstallListViews() {
    // Yields null when the run is no FZORDocument or the view made is no FListView.
    SetListViewMaker([](FRun* run) -> FListLines* {
        auto* document = dynamic_cast<FZORDocument*>(run);
        return document ? dynamic_cast<FListView*>(NewListView(*document)) : nullptr;
    });
}

}  // namespace vek
