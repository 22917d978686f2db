// tabdlg.h — the part of every input dialog that shows one page at a time
// under a tab strip. A page is a small child dialog made when its tab is
// chosen and destroyed when another is; it reads its fields from the dialog's
// current object when it is made and writes them back before it goes.
#pragma once
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/namelist.h"
#include "platform/db/ptstring.h"
#include "platform/owl/controls.h"
#include "platform/vbx/vbxtab.h"

namespace vek {

// Controls of the tab part.
constexpr int kIdExitButton = 12;
constexpr int kIdPageArea = 139;
constexpr int kIdTabStrip = 138;
constexpr int kIdNameCombo = 200;  // on every page

class FChildTabDialog;

class FTabDialog : public virtual TDialog {
public:
    FTabDialog(TWindow* parent, uint32 resId, TModule* module = nullptr);
    ~FTabDialog() override;

    // The page of a tab, made for the dialog's current object; none in the base.
    virtual void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page);
    // Called once before the first page, e.g. to set the tabs' captions.
    virtual void SetupTabs() {}
    virtual void SetDirty(bool changed, bool affectsResults) = 0;
    virtual bool IsModified() = 0;
    // The current page's transfer (0 without a page).
    virtual int Transfer(void* buffer, TTransferDirection direction);
    // The names the pages' name combo boxes show; none in the base.
    virtual FObjectSelectNameListComboData* GetNameList() { return nullptr; }
    // Escape on a page: a page never closes itself, and the frame does nothing with it.
    virtual void PageEscaped() {}

    // Shows the page of a tab: see the source for when a change is refused.
    void SelectTab(int16 index, bool force);
    // What the current page shows can be left: every field passes its validator (the first
    // that does not is reported and takes the focus).
    virtual bool PageFieldsValid();

    int16 GetCurrentTab() const { return currentTab_; }
    FChildTabDialog* GetCurrentPage() const { return currentPage_.get(); }
    TVbxTabCtl& GetTabStrip() { return tabStrip_; }
    TButton& GetExitButton() { return exitButton_; }

protected:
    // The dialog's set-up, then the tab part's.
    void SetupWindow() override;
    // The tab part's set-up alone, for a dialog that sets up several parts:
    // hides the page area, selects tab 0 on the strip, SetupTabs, page 0.
    void SetupTabPart();

private:
    int16 currentTab_ = -1;
    TStatic pageArea_;
    TVbxTabCtl tabStrip_;
    TButton exitButton_;
    std::unique_ptr<FChildTabDialog> currentPage_;
};

// A page: Enter and Escape inside it close nothing.
class FChildTabDialog : public TDialog {
public:
    FChildTabDialog(TWindow* parent, uint32 resId, TModule* module = nullptr);
    FChildTabDialog(TWindow* parent, const DialogResource& pageTemplate, TModule* module = nullptr);

    virtual void SetCurrentObject(PtObject* object, int nameIndex) = 0;
    virtual int TransferObject(void* buffer, TTransferDirection direction) = 0;

    void CmOk() override {}
    // Escape: the page stays; its dialog decides.
    void CmCancel() override {
        if (FTabDialog* owner = GetTabDialog()) owner->PageEscaped();
    }

    // The page's tab dialog (its parent), or none.
    FTabDialog* GetTabDialog() const { return dynamic_cast<FTabDialog*>(GetParent()); }

    // A page narrower than its template keeps the controls at its right edge inside.
    void EvSize(uint32 sizeType, const TSize& size) override;

    // The shared transfer of a page's name combo box. Set data: the object's
    // entry is selected in the owner's name list and the combo shows the
    // list, with the object's name as its text when it is not listed. Get
    // data: a typed name that matches no listed name (whole names, any case)
    // renames the object and its entry; answers its length, else 0.
    static int TransferNameCombo(FChildTabDialog* page, PtObject* object, PtString& name,
                                 TComboBox* combo, TTransferDirection direction);

private:
    // Each control where the template (and the labels' fitting) put it, taken at the first
    // size, and whether the page's narrowness has moved it from there.
    struct FPlaced {
        QWidget* control;
        QRect place;
        bool moved = false;
    };
    std::vector<FPlaced> placed_;
};

}  // namespace vek
