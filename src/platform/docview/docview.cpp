/*
 * Keeps documents, their views and the manager's list of open documents in step while they are
 * created, notified, saved and destroyed. A view joins its document in its constructor and leaves
 * in its destructor, and a document likewise takes itself off its parent's and its manager's
 * lists. Document events travel to the views as codes, sent to all of them or asked until one says
 * yes. The manager drives the file commands: it constructs a document from a template, registers
 * it, opens it and then gives it a view. Closing runs the other way, with the check for unsaved
 * changes before anything is destroyed.
 */
#include "platform/docview/docview.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/core/messagebox.h"
#include "platform/core/module.h"

namespace vek {
namespace {

// The manager's own texts, from the string table when it has them.
std::string DocText(uint32 id) {
    if (const std::string* text = ApplicationModule().FindString(id)) return *text;
    switch (id) {
        case IDS_UNABLEOPEN:
            return "Unable to open run.";
        case IDS_UNABLECLOSE:
            return "Unable to close run.";
        case IDS_DOCCHANGED:
            return "The run has been changed.\n\nDo you want to save the changes?";
        default:
            return "";
    }
}

}  // namespace

// --- views ---------------------------------------------------------------------

TView::TView(TDocument& document) : document_(&document), id_(document.nextViewId_++) {
    // This runs in the base constructor, so the other views hear vnViewOpened before the derived
    // part of the new view exists. The new view itself is left out of that notification.
    document.AttachView(this);
}

TView::~TView() {
    // A view that its document is destroying has had document_ cleared and must not call back.
    if (document_) document_->DetachView(this);
}

std::optional<bool> TView::Notify(int code, const TNotifyItem& item) {
    return responses_.Dispatch(code, item);
}

// --- documents -------------------------------------------------------------------

TDocument::TDocument(TDocument* parent) : parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

TDocument::~TDocument() {
    destroying_ = true;
    // Views go with their document; each detaches itself as it is destroyed.
    while (!views_.empty()) {
        // The view is taken off the list and unlinked before it is deleted, so its destructor
        // leaves the document alone. The list is read afresh each turn, because deleting one view
        // may take others with it.
        TView* view = views_.back();
        views_.pop_back();
        view->document_ = nullptr;
        delete view;
    }
    // Each child erases itself from children_ in its destructor, so the loop walks a copy.
    for (TDocument* child : std::vector<TDocument*>(children_)) delete child;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (manager_) manager_->RemoveDocument(this);
}

void TDocument::AttachView(TView* view) {
    views_.push_back(view);
    Notify<vnViewOpened>(*view, view);
}

void TDocument::DetachView(TView* view) {
    // The view is already off the list when vnViewClosed goes out, so it does not hear of its own
    // closing. Only its TView part is left by then, as this is called from ~TView.
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    if (!destroying_) Notify<vnViewClosed>(*view);
}

void TDocument::SetDocPath(const std::string& path) {
    path_ = path;
    // A title that was set on purpose is kept; otherwise the last part of the path becomes the
    // title, so "runs/a12" gives "a12".
    if (title_.empty() || title_ == "Untitled") {
        const auto slash = path.find_last_of("/\\");
        title_ = slash == std::string::npos ? path : path.substr(slash + 1);
    }
}

void TDocument::SetTitle(const std::string& title) {
    title_ = title;
    int index = 0;
    for (TView* v : std::vector<TView*>(views_)) v->SetDocTitle(title_.c_str(), ++index);
}

bool TDocument::Open(int, const char* path) {
    if (path) SetDocPath(path);
    open_ = true;
    return true;
}

bool TDocument::Close() {
    open_ = false;
    return true;
}

bool TDocument::Commit(bool force) {
    // The flag is cleared after the views have run, so a view that sets it while handling vnCommit
    // does not leave the document changed.
    Notify<vnCommit>(force);
    dirty_ = false;
    return true;
}

bool TDocument::Revert(bool clear) {
    Notify<vnRevert>(clear);
    dirty_ = false;
    return true;
}

bool TDocument::IsDirty() {
    if (dirty_) return true;
    for (TDocument* child : children_)
        if (child->IsDirty()) return true;
    // The views are asked last, and one that answers true is enough; this catches edits that have
    // not reached the document's own flag.
    return Query<vnIsDirty>() != nullptr;
}

bool TDocument::CanClose() {
    // Children are asked first and the first refusal ends the check. Children asked before it may
    // already have saved or reverted their changes.
    for (TDocument* child : children_)
        if (!child->CanClose()) return false;
    return !manager_ || manager_->FlushDoc(*this);
}

bool TDocument::NotifyViews(int code, const TNotifyItem& item, TView* exclude) {
    // Stays true when no view handles the code. A false answer does not stop the round: the
    // remaining views are still notified.
    bool answer = true;
    // A handler may close views or send notifications of its own: walk a copy
    // and skip views that have gone meanwhile.
    const std::vector<TView*> views = views_;
    for (TView* v : views) {
        if (v == exclude || std::find(views_.begin(), views_.end(), v) == views_.end()) continue;
        if (const auto r = v->Notify(code, item)) answer = answer && *r;
    }
    return answer;
}

TView* TDocument::QueryViews(int code, const TNotifyItem& item, TView* exclude) {
    const std::vector<TView*> views = views_;
    for (TView* v : views) {
        if (v == exclude || std::find(views_.begin(), views_.end(), v) == views_.end()) continue;
        // A view that answers false is passed over just like one with no entry; views after the
        // first yes are not asked.
        if (const auto r = v->Notify(code, item); r && *r) return v;
    }
    return nullptr;
}

// --- manager -----------------------------------------------------------------------

TDocManager::TDocManager() = default;

TDocManager::~TDocManager() {
    for (TDocument* doc : std::vector<TDocument*>(documents_)) {
        // With the manager link cleared, the document's destructor does not call RemoveDocument on
        // a manager that is itself going away.
        doc->SetDocManager(nullptr);
        delete doc;
    }
}

void TDocManager::AddTemplate(std::unique_ptr<TDocTemplate> tpl) {
    templates_.push_back(std::move(tpl));
}

void TDocManager::AddDocument(TDocument* doc) {
    documents_.push_back(doc);
    doc->SetDocManager(this);
    current_ = doc;
}

void TDocManager::RemoveDocument(TDocument* doc) {
    documents_.erase(std::remove(documents_.begin(), documents_.end(), doc), documents_.end());
    // When the current document goes, the most recently added of the rest takes its place.
    if (current_ == doc) current_ = documents_.empty() ? nullptr : documents_.back();
}

TDocument* TDocManager::GetCurrentDoc() const { return current_; }

TDocument* TDocManager::CreateDoc(TDocTemplate* tpl, const char* path, TDocument* parent,
                                  long flags) {
    if (!tpl) return nullptr;
    if (!(flags & dtNewDoc) && path && *path)
        if (TDocument* open = FindDocument(path); open && tpl->IsMyKindOfDoc(*open)) {
            // A second open of the same run would be refused by the run's own lock, as if
            // another program had it.
            SetCurrentDoc(open);
            if (shower_) shower_(*open);
            return open;
        }
    TDocument* doc = tpl->ConstructDoc(parent);
    if (!doc) return nullptr;
    doc->SetTemplate(tpl);
    // Registered before it is opened, so that Open and InitNewDoc can already reach the manager
    // and its main window.
    AddDocument(doc);
    bool ok;
    if (flags & dtNewDoc) {
        // SetDocPath treats this title as a placeholder and replaces it once the document gets a
        // path.
        doc->SetTitle("Untitled");
        ok = doc->InitNewDoc();
    } else {
        ok = doc->Open(0, path);
        if (!ok) PostDocError(*doc, IDS_UNABLEOPEN);
    }
    if (!ok) {
        delete doc;  // leaves the manager's list in its destructor
        return nullptr;
    }
    // A view that is missing or refused does not undo the document, so the document answered may
    // have none.
    if (!(flags & dtHidden)) CreateView(*doc);
    return doc;
}

TDocument* TDocManager::FindDocument(const std::string& path) const {
    namespace fs = std::filesystem;
    for (TDocument* doc : documents_) {
        const std::string& own = doc->GetDocPath();
        if (own.empty()) continue;
        std::error_code error;
        // Equal text matches even when nothing exists at the path. The error argument keeps
        // equivalent from throwing, and a failed comparison counts as no match.
        if (own == path || fs::equivalent(own, path, error)) return doc;
    }
    return nullptr;
}

TView* TDocManager::CreateView(TDocument& doc) {
    std::vector<TDocTemplate*> candidates;
    for (auto& t : templates_)
        if (t->IsMyKindOfDoc(doc)) candidates.push_back(t.get());
    if (candidates.empty()) return nullptr;
    const int pick = SelectViewType(candidates.data(), static_cast<int>(candidates.size()));
    // The pick counts from 1 within the candidates, not within templates_: 2 means candidates[1].
    if (pick <= 0 || pick > static_cast<int>(candidates.size())) return nullptr;
    return InitView(candidates[static_cast<std::size_t>(pick - 1)]->ConstructView(doc));
}

TView* TDocManager::InitView(TView* view) {
    if (!view || !initializer_) return view;
    if (initializer_(*view)) return view;
    // Deleting the refused view also detaches it from its document.
    delete view;
    return nullptr;
}

int TDocManager::SelectDocPath(TDocTemplate**, int, char*, int, long, bool) { return 0; }

int TDocManager::SelectViewType(TDocTemplate**, int count) { return count > 0 ? 1 : 0; }

bool TDocManager::FlushDoc(TDocument& doc) {
    // Asks again for as long as the document is still changed, so a failed save brings the
    // question back instead of losing the changes. No discards them through Revert, and any other
    // answer stops the close.
    while (doc.IsDirty()) {
        const int answer = MessageBox(mainWindow_, DocText(IDS_DOCCHANGED), doc.GetTitle(),
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            if (doc.Commit(false)) return true;
        } else if (answer == IDNO) {
            return doc.Revert(true);
        } else {
            return false;
        }
    }
    return true;
}

void TDocManager::PostDocError(TDocument& doc, uint32 messageId) {
    MessageBox(mainWindow_, DocText(messageId), doc.GetTitle(), MB_OK | MB_ICONEXCLAMATION);
}

bool TDocManager::CloseDoc(TDocument* doc) {
    // The order matters: the user may still refuse here, then Close may fail with a message, and
    // only after both is the document deleted. On true the caller's pointer is dead.
    if (!doc || !doc->CanClose()) return false;
    if (!doc->Close()) {
        PostDocError(*doc, IDS_UNABLECLOSE);
        return false;
    }
    delete doc;
    return true;
}

void TDocManager::CmFileNew() {
    if (templates_.empty()) return;
    CreateDoc(templates_.front().get(), nullptr, nullptr, dtNewDoc);
}

void TDocManager::CmFileOpen() {
    std::vector<TDocTemplate*> list;
    for (auto& t : templates_) list.push_back(t.get());
    if (list.empty()) return;
    char path[512] = "";
    // The base SelectDocPath answers 0, so this command does nothing until a derived manager
    // supplies a path.
    const int pick =
        SelectDocPath(list.data(), static_cast<int>(list.size()), path, sizeof path, 0, false);
    if (pick <= 0 || pick > static_cast<int>(list.size()) || !*path) return;
    CreateDoc(list[static_cast<std::size_t>(pick - 1)], path);
}

void TDocManager::CmFileSave() {
    if (TDocument* doc = GetCurrentDoc()) doc->Commit(false);
}

void TDocManager::CmFileSaveAs() {}

void TDocManager::CmFileClose() { CloseDoc(GetCurrentDoc()); }

void TDocManager::CmFileRevert() {
    if (TDocument* doc = GetCurrentDoc(); doc && doc->IsDirty()) doc->Revert(false);
}

}  // namespace vek
