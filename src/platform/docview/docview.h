// docview.h — documents, their views, the templates that make them and the
// document manager, as plain C++. A run is a document; every window that shows
// part of a run is a view of it and hears the run's notifications. A GUI view
// is a view that also owns a window; nothing here needs one.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/notify.h"
#include "platform/core/types.h"

namespace vek {

class TDocManager;
class TDocTemplate;
class TDocument;

class TView;

// Notification codes of the document/view mechanism itself.
enum : int {
    vnViewOpened = 1,
    vnViewClosed = 2,
    vnDocOpened = 3,
    vnDocClosed = 4,
    vnCommit = 5,
    vnRevert = 6,
    vnIsDirty = 7,   // query
    vnIsWindow = 8,  // query
};
// clang-format off
template <> struct TNotifyPayload<vnViewOpened> { using type = TView; };
template <> struct TNotifyPayload<vnViewClosed> { using type = TView; };
template <> struct TNotifyPayload<vnDocOpened> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnDocClosed> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnCommit> { using type = bool; };    // force
template <> struct TNotifyPayload<vnRevert> { using type = bool; };    // clear
template <> struct TNotifyPayload<vnIsDirty> { using type = TNoPayload; };
template <> struct TNotifyPayload<vnIsWindow> { using type = TWindow; };
// clang-format on

// Flags of document creation.
enum : long { dtNewDoc = 0x80000000L, dtAutoDelete = 0x0001L, dtHidden = 0x0002L };

class TView {
public:
    explicit TView(TDocument& document);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TDocument& GetDocument() const { return *document_; }
    // False while the view is destroyed together with its document.
    bool HasDocument() const { return document_ != nullptr; }
    virtual const char* GetViewName() = 0;
    virtual TWindow* GetWindow() { return nullptr; }
    virtual bool SetDocTitle(const char* /*title*/, int /*index*/) { return false; }
    // The window's close check: a view may ask the user and refuse.
    virtual bool CanClose() { return true; }

    // An answer when the view handles the code, nothing when it has no entry
    // for it (the broadcast then passes it by). By default the view's
    // response table (Responses) answers.
    virtual std::optional<bool> Notify(int code, const TNotifyItem& item);

    int GetViewId() const { return id_; }

protected:
    // Handlers registered here, typically in the view's constructor.
    TNotifyTable& Responses() { return responses_; }

private:
    friend class TDocument;
    TNotifyTable responses_;
    TDocument* document_;
    int id_;
};

class TDocument {
public:
    explicit TDocument(TDocument* parent = nullptr);
    virtual ~TDocument();  // destroys the views that are still open
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    virtual bool Open(int mode, const char* path = nullptr);
    virtual bool Close();
    virtual bool Commit(bool force = false);
    virtual bool Revert(bool clear = false);
    virtual bool IsOpen() { return open_; }
    virtual bool IsDirty();
    virtual bool CanClose();
    // File New: a document created without a path.
    virtual bool InitNewDoc() { return true; }
    // Documents of this kind have no streams.
    virtual void* InStream(int, const char* = nullptr) { return nullptr; }
    virtual void* OutStream(int, const char* = nullptr) { return nullptr; }
    virtual int PropertyCount() { return 5; }

    const std::string& GetDocPath() const { return path_; }
    void SetDocPath(const std::string& path);
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    void SetDirty(bool dirty = true) { dirty_ = dirty; }
    bool IsDirtyFlag() const { return dirty_; }
    bool IsEmbedded() const { return false; }

    TDocManager* GetDocManager() const { return manager_; }
    void SetDocManager(TDocManager* manager) { manager_ = manager; }
    TDocTemplate* GetTemplate() const { return template_; }
    void SetTemplate(TDocTemplate* tpl) { template_ = tpl; }
    TDocument* GetParentDoc() const { return parent_; }
    const std::vector<TDocument*>& ChildDocs() const { return children_; }

    const std::vector<TView*>& Views() const { return views_; }

    // The typed sends: the payload must be of the code's type (notify.h).
    template <int Code>
    requires kNotifyHasPayload<Code>
    bool Notify(const NotifyPayloadOf<Code>& payload, TView* exclude = nullptr) {
        return NotifyViews(Code, TNotifyItem(payload), exclude);
    }
    template <int Code>
    requires(!kNotifyHasPayload<Code>) bool Notify(TView* exclude = nullptr) {
        return NotifyViews(Code, TNotifyItem(), exclude);
    }
    template <int Code>
    requires kNotifyHasPayload<Code> TView* Query(const NotifyPayloadOf<Code>& payload,
                                                  TView* exclude = nullptr) {
        return QueryViews(Code, TNotifyItem(payload), exclude);
    }
    template <int Code>
    requires(!kNotifyHasPayload<Code>) TView* Query(TView* exclude = nullptr) {
        return QueryViews(Code, TNotifyItem(), exclude);
    }

    // Delivers the code to every view but the excluded one that has an entry
    // for it, in view order; the answers are combined with logical and.
    bool NotifyViews(int code, const TNotifyItem& item = {}, TView* exclude = nullptr);
    // The first view (but the excluded one) that answers true, or none.
    TView* QueryViews(int code, const TNotifyItem& item = {}, TView* exclude = nullptr);

protected:
    void SetOpen(bool open) { open_ = open; }

private:
    friend class TView;
    void AttachView(TView* view);
    void DetachView(TView* view);

    TDocument* parent_;
    std::vector<TDocument*> children_;
    TDocManager* manager_ = nullptr;
    TDocTemplate* template_ = nullptr;
    std::vector<TView*> views_;
    std::string path_;
    std::string title_;
    bool dirty_ = false;
    bool open_ = false;
    int nextViewId_ = 1;
    bool destroying_ = false;
};

// Makes documents and views of one kind; the description names the view kind
// ("Plan View"), the filter the files it opens.
class TDocTemplate {
public:
    TDocTemplate(std::string description, std::string filter, std::string directory,
                 std::string defaultExt, long flags)
        : description_(std::move(description)),
          filter_(std::move(filter)),
          directory_(std::move(directory)),
          defaultExt_(std::move(defaultExt)),
          flags_(flags) {}
    virtual ~TDocTemplate() = default;

    virtual TDocument* ConstructDoc(TDocument* parent = nullptr) = 0;
    virtual TView* ConstructView(TDocument& doc) = 0;
    virtual bool IsMyKindOfDoc(TDocument& doc) = 0;

    const std::string& GetDescription() const { return description_; }
    const std::string& GetFileFilter() const { return filter_; }
    const std::string& GetDirectory() const { return directory_; }
    const std::string& GetDefaultExt() const { return defaultExt_; }
    long GetFlags() const { return flags_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }

private:
    std::string description_, filter_, directory_, defaultExt_;
    long flags_;
    bool selected_ = false;
};

// A template for document class D and view class V (V is built from a D&).
template <class D, class V>
class TDocViewTemplate : public TDocTemplate {
public:
    using TDocTemplate::TDocTemplate;
    TDocument* ConstructDoc(TDocument* parent) override { return new D(parent); }
    TView* ConstructView(TDocument& doc) override {
        D* d = dynamic_cast<D*>(&doc);
        return d ? new V(*d) : nullptr;
    }
    bool IsMyKindOfDoc(TDocument& doc) override { return dynamic_cast<D*>(&doc) != nullptr; }
};

class TDocManager {
public:
    TDocManager();
    virtual ~TDocManager();  // closes nothing: documents still open are destroyed
    TDocManager(const TDocManager&) = delete;
    TDocManager& operator=(const TDocManager&) = delete;

    void AddTemplate(std::unique_ptr<TDocTemplate> tpl);
    const std::vector<std::unique_ptr<TDocTemplate>>& Templates() const { return templates_; }
    const std::vector<TDocument*>& Documents() const { return documents_; }

    // The document of the active view; the GUI keeps it current.
    TDocument* GetCurrentDoc() const;
    void SetCurrentDoc(TDocument* doc) { current_ = doc; }

    // The file commands.
    virtual void CmFileNew();
    virtual void CmFileOpen();
    virtual void CmFileSave();
    virtual void CmFileSaveAs();
    virtual void CmFileClose();
    virtual void CmFileRevert();

    // Makes a document of the template: new (dtNewDoc) or opened from path. A path that an
    // open document of the template's kind already has is not opened a second time: that
    // document is shown (SetDocumentShower) and answered.
    virtual TDocument* CreateDoc(TDocTemplate* tpl, const char* path, TDocument* parent = nullptr,
                                 long flags = 0);
    // Makes the first view of a document, of the kind SelectViewType picks.
    virtual TView* CreateView(TDocument& doc);
    // Hands a new view to the user interface, which shows it in a window of
    // its own; answers the view, or null (the view deleted) when it was refused.
    TView* InitView(TView* view);
    using ViewInitializer = std::function<bool(TView&)>;
    void SetViewInitializer(ViewInitializer initializer) { initializer_ = std::move(initializer); }
    // What opening an already open document shows of it; without one it is only made current.
    using DocumentShower = std::function<void(TDocument&)>;
    void SetDocumentShower(DocumentShower shower) { shower_ = std::move(shower); }
    // The open document of that path however it is written (relative, with a trailing "/",
    // through a link), or null.
    TDocument* FindDocument(const std::string& path) const;
    // Closes and destroys a document after its close check.
    bool CloseDoc(TDocument* doc);

    // Asks for a path; answers the 1-based template number or 0 (cancelled).
    virtual int SelectDocPath(TDocTemplate** templates, int count, char* path, int length,
                              long flags, bool save);
    // Picks the template of the first view of a document: 1-based, 0 for none.
    virtual int SelectViewType(TDocTemplate** templates, int count);
    // Before a changed document is discarded: true when it may go on.
    virtual bool FlushDoc(TDocument& doc);
    // Reports a failed document operation with a string-table text.
    virtual void PostDocError(TDocument& doc, uint32 messageId);

    // Where message boxes of the manager and its documents belong (may be null).
    TWindow* GetMainWindow() const { return mainWindow_; }
    void SetMainWindow(TWindow* window) { mainWindow_ = window; }

protected:
    void AddDocument(TDocument* doc);
    void RemoveDocument(TDocument* doc);

private:
    friend class TDocument;
    std::vector<std::unique_ptr<TDocTemplate>> templates_;
    std::vector<TDocument*> documents_;
    TDocument* current_ = nullptr;
    TWindow* mainWindow_ = nullptr;
    ViewInitializer initializer_;
    DocumentShower shower_;
};

// Hands the new view to the document's manager (TDocManager::InitView): the view, or null when
// it was refused. Without a manager the view is answered as made.
template <class View>
View* InitNewView(TDocument& document, View* view) {
    TDocManager* manager = document.GetDocManager();
    return static_cast<View*>(manager ? manager->InitView(view) : view);
}

// The document manager's own texts.
enum : uint32 {
    IDS_UNABLEOPEN = 32504,   // "Unable to open run."
    IDS_UNABLECLOSE = 32505,  // "Unable to close run."
    IDS_DOCCHANGED = 32508,   // "The run has been changed.\n\nDo you want to save the changes?"
};

}  // namespace vek
