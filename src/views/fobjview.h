// fobjview.h — the base of the graphic views: a view of the run that is also
// its drawing window. It picks entities by click, shift-click, double click,
// rectangle and kind, marks them, describes the selected object in the status
// bar and tells the other views (21); it answers the run's notifications,
// shows and hides kinds through the Show/Hide dialog, and carries the view
// commands (zoom, pan, full view, redraw, centre, help, print scale, input).
#pragma once
#include <functional>
#include <string>

#include "platform/owl/printout.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "scrnenty/prntsheet.h"
#include "views/fkxcdwin.h"
#include "views/zorview.h"

namespace vek {

struct TDevMode;

class FObjectView : public FZORView, public FKXCADWindow, public TPrintableWindow {
public:
    FObjectView(FZORDocument& document, TWindow* parent, double dx, double dy, double dz,
                double lens);
    ~FObjectView() override;

    TWindow* GetWindow() override { return this; }
    const char* GetViewType() override;
    // The view kind: its New View command and help context.
    virtual int GetViewKind() const = 0;
    // The string number of the close question.
    virtual uint32 GetCloseQuestionId() const { return 25032; }

    bool VnIsDirty() override { return dirty_ != 0; }
    bool VnRevert(bool clear) override;
    bool VnCommit(bool force) override;
    bool VnObjectSelected(const ViewNotificationStruct& payload) override;
    bool VnObjectCreated(const ViewNotificationStruct& payload) override;
    bool VnObjectDeleted(const ViewNotificationStruct& payload) override;
    bool VnObjectChanged(const ViewNotificationStruct& payload) override;
    bool VnRefresh(const ViewNotificationStruct& payload) override;
    virtual bool VnCenterOnObject(const ViewNotificationStruct& payload);
    bool VnCheckObject() override;
    bool SetDocTitle(const char* title, int index) override;
    bool CanClose() override;
    // The Yes answer of the close question: remember what the view holds. False keeps the
    // view open.
    virtual bool RememberOnClose() { return VnCommit(false); }

    // The drawing window's selection events.
    void SelectInRect(const FKXPoint& lower, const FKXPoint& upper) override;
    bool ClickAt(const FKXPoint& point, uint32 keys) override;
    bool DoubleClickAt(const FKXPoint& point, uint32 keys) override;
    void DrawSelection() override;
    virtual void EraseSelection();
    virtual void EraseEntityMarks(FScreenEntity* entity);
    void TakeMarksOff(const FScreenEntityList& gone);

    // "Type : name::number" (no number for a whole object); a section line gives its name.
    static void BuildDescription(FObject* object, FPoint* point, std::string& text);
    static const char* GetTypeName(int16 typeCode);
    const std::string& GetStatusText() const { return statusText_; }

    // The drawing data goes, and a parasite of the run's drawing data as it is now (none
    // without one) is what the window shows from then on.
    template <class Data>
    void AttachParasite(std::unique_ptr<Data>& data) {
        DropDrawingData(data);
        data = MakeParasite();
        theZORKXData = data.get();
    }
    // A parasite of the run's drawing data as it is now; null without one.
    std::unique_ptr<FKXDataParasite> MakeParasite();

    // Show/Hide: the dialog on the current display state; OK redefines the layers and repaints.
    void CmShowHide();
    // The drawing's extents with a 5 % margin; at least the 3.0 minimum around a drawing
    // without width or height.
    void FullView();
    void CmRecalculateFullView();
    void CenterOnSelection();
    void CmSelectAll();
    void CmSelectKind(int16 kind);
    void CmDeselectKind(int16 kind);
    void CmDeselectAll();
    void CmInputDialog(int16 kind);
    // Every entity of a shown kind (type -1: any) wholly inside the client area.
    void SelectAllInView(FScreenEntityList& list, int16 spare, int16 typeFilter);
    int16 GetRectangleMode() const { return rectangleMode_; }
    // After a DXF import: the view shows the background (or the DXF objects) and notes what
    // was imported, which the registration of the DXF data moves later.
    void ShowImportedDXF(bool background);
    bool WasDXFImported() const { return dxfImported_; }
    bool WereDXFObjectsImported() const { return dxfAsObjects_; }

    // Printing: one page showing the visible rectangle (fit to page) or a grid of pages at the
    // run's print scale; each page is zoomed to, painted and given its sheet; EndPrinting
    // shows the visible rectangle again.
    std::string GetPrintTitle() override;
    int16 LayOutPrintPages(const TDevMode& devMode) override;
    void PrintInRect(gdi::TDC& dc, bool erase, const gdi::RECT& rect, int16 page) override;
    void EndPrinting() override;
    static void ChooseScaleBarLength(FPageLocator& page, const FKXPoint& lower,
                                     const FKXPoint& upper, int16 units);
    // The current layout (empty outside printing).
    const FPageExtentList& GetPageLayout() const { return pageLayout_; }

protected:
    void SetupWindow() override;
    void EvSetFocus() override;
    void EvKillFocus() override;
    int16 GetUnitSystem() override;
    // A repaint when the payload asks for one now.
    bool RepaintFor(const ViewNotificationStruct& payload);
    void ShowKinds();
    void ShowStatusText();
    // Describes the entity's object (and its point unless wholeObject) into the status text
    // and, with notify, sends 21.
    void DescribeSelection(FScreenEntity* entity, bool wholeObject, bool notify = true);
    // Selects the payload's point entity, or all entities of its object.
    void SelectFromPayload(const ViewNotificationStruct& payload);
    // The payload's object and point described into the status text.
    void DescribePayload(const ViewNotificationStruct& payload);
    // Where the payload's kind is shown: the selected entities selected, the payload described
    // and the view redrawn; the status text shown in any case.
    void ShowObjectOfPayload(const ViewNotificationStruct& payload,
                             const ViewNotificationStruct& selected);
    bool IsKindShown(int16 kind) const;
    FScreenEntity* PickAt(const FKXPoint& point, uint32 keys);

    std::string statusText_;
    int16 helpOpened_ = 0;
    FKXPoint savedLower_, savedUpper_;
    FPageExtentList pageLayout_;
    int16 rectangleMode_ = 1;
    bool dxfImported_ = false;
    bool dxfAsObjects_ = false;
};

// Opens (or brings forward) the input dialog of a kind for the run and answers it; null when
// none resulted. The input dialogs install it; without one the Input menu does nothing.
using FInputDialogOpener = std::function<FZORView*(FZORDocument& run, int16 kind)>;
FInputDialogOpener SetInputDialogOpener(FInputDialogOpener opener);

}  // namespace vek
