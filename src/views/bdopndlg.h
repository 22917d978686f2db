// bdopndlg.h — the small dialogs that choose a barrier or parallel-barrier design by name (to
// open or delete it), that take a name to remember the open design under, and that choose the
// barrier design or designs a contour is calculated for. They read the run's designs, show
// their names in a list, hand the chosen design (or the typed name) back to the caller and
// change nothing themselves. Names hold 49 characters.
#pragma once
#include <string>

#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/tldesign.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

class FZORDocument;

// The characters a design name holds.
constexpr unsigned kDesignNameLength = 49;

// The name field and name list of one kind of design, and the walk over the run's designs of
// that kind in set order. A failing walk is reported and stops; what came before it counts.
template <class Design>
class FDesignNameDialog : public TDialog {
public:
    // The messages and the error-box lines of one kind of design.
    struct Kind {
        uint32 notFound;   // "... not Found."
        uint32 nameTaken;  // "A different ... with that Name already exists."
        int listLine, okLine, saveAsLine;
    };

    FDesignNameDialog(TWindow* parent, PtOnDemand<Design>& design, FZORDocument* document,
                      const Kind& kind, const char* caption, uint32 resId, TModule* module);

    void CmOk() override;
    void CmCancel() override;

    // The typed name (at most 49 characters).
    std::string GetName() const;

protected:
    void SetupWindow() override;
    void EvListSelChange();
    virtual void EvListDblClk();
    // The first design in set order whose name is the text, loaded and held (the caller
    // releases it), or null; a failing walk is reported with the line.
    Design* FindByName(const std::string& name, int line);
    // The open design's name into the field (the save-as dialogs' start).
    void ShowOpenDesignName();
    // The save-as dialogs' OK: the typed name is accepted unless another design bears it.
    void SaveAsOk(std::string& name, int16& accepted);
    void ShowError(uint32 textId);

    FZORDocument* document_;
    PtOnDemand<Design>& design_;
    TEdit name_;
    TListBox list_;
    const Kind& kind_;
    const char* caption_;
};

extern template class FDesignNameDialog<FBarrierDesign>;
extern template class FDesignNameDialog<TLDesign>;

// Open or Delete (Deleting) a design of one kind: on OK the caller's reference holds the
// design of the typed name. The kind gives the caption, the messages and the error-box lines.
template <class Design, bool Deleting>
class FDesignChoiceDialog : public FDesignNameDialog<Design> {
public:
    FDesignChoiceDialog(TWindow* parent, PtOnDemand<Design>& design, FZORDocument* document,
                        uint32 resId = kDesignNameDialog, TModule* module = nullptr);
};

// Remember Design As: the caller's reference is the open design; on OK `accepted` is 1 and
// `name` holds the name to give it (no other design of the kind bears that name).
template <class Design>
class FDesignSaveAsDialog : public FDesignNameDialog<Design> {
public:
    FDesignSaveAsDialog(TWindow* parent, PtOnDemand<Design>& design, FZORDocument* document,
                        uint32 resId = kDesignNameDialog, TModule* module = nullptr);
    void CmOk() override { this->SaveAsOk(name, accepted); }

    std::string name;
    int16 accepted = 0;

protected:
    void SetupWindow() override;
};

extern template class FDesignChoiceDialog<FBarrierDesign, false>;
extern template class FDesignChoiceDialog<FBarrierDesign, true>;
extern template class FDesignSaveAsDialog<FBarrierDesign>;
extern template class FDesignChoiceDialog<TLDesign, false>;
extern template class FDesignChoiceDialog<TLDesign, true>;
extern template class FDesignSaveAsDialog<TLDesign>;

using FBarrierDesignDialog = FDesignChoiceDialog<FBarrierDesign, false>;
using FBarrierDesignDeleteDialog = FDesignChoiceDialog<FBarrierDesign, true>;
using FBarrierDesignSaveAsDialog = FDesignSaveAsDialog<FBarrierDesign>;
using FParallelDesignDialog = FDesignChoiceDialog<TLDesign, false>;
using FParallelDesignDeleteDialog = FDesignChoiceDialog<TLDesign, true>;
using FParallelDesignSaveAsDialog = FDesignSaveAsDialog<TLDesign>;

// The barrier design a sound-level (kind 0) or noise-reduction (kind 1) contour of the zone is
// calculated for; on OK the caller's reference holds it.
class FContourLaunchDialog : public FDesignNameDialog<FBarrierDesign> {
public:
    FContourLaunchDialog(TWindow* parent, int16 kind, FContourZone* zone,
                         FBarrierDesignOnDemand& design, FZORDocument* document,
                         uint32 resId = kContourLaunchDialog, TModule* module = nullptr);
    void CmOk() override;

    int16 GetKind() const { return kind; }

protected:
    void SetupWindow() override;
    // With no design to list, the note how to make one takes the lists' place.
    void ShowNoDesignNote(std::initializer_list<TListBox*> lists);

    TEdit zoneName_;
    TStatic noDesignNote_;
    FContourZone* zone_;
    int16 kind;  // 0 sound level, 1 noise reduction, 2 level difference
};

// The two barrier designs of a level-difference contour: the primary (field 230) and the second
// (field 232); one design may be both. A double click only fills a name field.
class FMultiContourLaunchDialog : public FContourLaunchDialog {
public:
    FMultiContourLaunchDialog(TWindow* parent, int16 kind, FContourZone* zone,
                              FBarrierDesignOnDemand& design, FBarrierDesignOnDemand& secondDesign,
                              FZORDocument* document, uint32 resId = kMultiContourLaunchDialog,
                              TModule* module = nullptr);
    void CmOk() override;

protected:
    void SetupWindow() override;
    void EvListDblClk() override { EvListSelChange(); }
    void EvSecondListSelChange();
    void EvSecondListDblClk() { EvSecondListSelChange(); }

    FBarrierDesignOnDemand& secondDesign_;
    TEdit secondName_;
    TListBox secondList_;
};

// The barrier view's Remember As: the name typed into "Remember Barrier Design As" for the
// open design; false unless OK accepted one.
bool AskBarrierDesignName(TWindow* parent, FZORDocument& run, FBarrierDesign* design,
                          std::string& name);
// The barrier view's Open: the design chosen in "Open Barrier Design", held for the caller, or
// null.
FBarrierDesign* ChooseBarrierDesign(TWindow* parent, FZORDocument& run);

}  // namespace vek
