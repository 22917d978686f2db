/*
 * Lets the user pick or name a barrier design, a parallel barrier design or the designs for a
 * contour calculation by typing a name or clicking a list row. Set-up walks the document's design
 * set and lists the names; a list click copies the row's text into the name field, and OK walks
 * the set again to turn that text into a design. The result goes back through the on-demand
 * reference the caller passed in, or as a text and an accepted flag when remembering under a name.
 * Two free functions at the end wrap the barrier dialogs for use by other code.
 */
#include "views/bdopndlg.h"

#include "document/zordoc.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"

namespace vek {
namespace {

// Reported to ReportDBError together with one of the line values below, so that a failure shows
// which walk over the designs it came from.
constexpr const char* kModule = "BDOPNDLG";
constexpr int kIdName = 230, kIdList = 231, kIdSecondName = 232, kIdSecondList = 233;
constexpr int kIdZoneName = 234, kIdNoDesignNote = 12;
constexpr unsigned kZoneNameLength = 29;

using BarrierKind = FDesignNameDialog<FBarrierDesign>::Kind;
using ParallelKind = FDesignNameDialog<TLDesign>::Kind;
const BarrierKind kBarrierDesigns{kBarrierDesignNotFound, kBarrierDesignNameTaken, 100, 154, 292};
const ParallelKind kParallelDesigns{kParallelDesignNotFound, kParallelDesignNameTaken, 400, 454,
                                    592};
// The contour dialogs list and find barrier designs with lines of their own.
const BarrierKind kContourDesigns{kBarrierDesignNotFound, kBarrierDesignNameTaken, 723, 779, 779};
// The second contour list and the two-name search are walks of their own, so they report lines
// apart from those in kContourDesigns.
constexpr int kSecondListLine = 911, kMultiOkLine = 970;

// Each kind's messages and lines, with its Open, Delete and Remember As captions.
template <class Design>
struct DesignTexts {
    const typename FDesignNameDialog<Design>::Kind& kind;
    const char *open, *erase, *saveAs;
};
const DesignTexts<FBarrierDesign> kBarrierTexts{
    kBarrierDesigns, "Open Barrier Design", "Delete Barrier Design", "Remember Barrier Design As"};
const DesignTexts<TLDesign> kParallelTexts{kParallelDesigns, "Open Parallel Barrier Design",
                                           "Delete Parallel Barrier Design",
                                           "Remember Parallel Barrier Design As"};
const DesignTexts<FBarrierDesign>& TextsOf(const FBarrierDesign*) { return kBarrierTexts; }
const DesignTexts<TLDesign>& TextsOf(const TLDesign*) { return kParallelTexts; }
template <class Design>
const DesignTexts<Design>& TextsOf() {
    // The null pointer only selects the overload by its type and is never dereferenced. A further
    // design type needs its own DesignTexts object and TextsOf overload.
    return TextsOf(static_cast<const Design*>(nullptr));
}

// The first count characters of a UTF-8 text, never cutting a character in two.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    // Counts characters, not bytes, by looking for bytes that start one; UTF-8 continuation bytes
    // have 10 as their top two bits. With count 2 and "aéb" (four bytes), the start of "b" is met
    // when two characters are already counted, so the first three bytes, "aé", are returned.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80 && chars++ == count) return text.substr(0, i);
    }
    return text;
}

// Visits the designs in set order until the visitor answers true; a failure is reported.
template <class Design, class Visit>
void WalkDesigns(TWindow* owner, FZORDocument* document, int line, Visit visit) {
    // Without a document or database there is nothing to visit, and the walk ends without a
    // message.
    if (!document || !document->GetDatabase()) return;
    PtAllSet<Design> set(document->GetDatabase());
    for (long i = 0;; ++i) {
        Design* design = nullptr;
        const int16 st = set.Get(design, i, PtSTART);
        // The set's size is not asked for: the index rises until the set answers kEndOfSet, which
        // is the normal end and not a failure.
        if (st == kEndOfSet) return;
        if (st != PtOK) {
            ReportDBError(owner, st, kModule, line);
            return;
        }
        // The design is released as soon as the visitor returns, so a visitor that wants to keep
        // the pointer must take a hold of its own, as FindByName does.
        const bool done = visit(design);
        design->Release();
        if (done) return;
    }
}

// Adds the name of every design to the list, in set order; a failure ends the list there.
template <class Design>
void ListDesigns(TWindow* owner, FZORDocument* document, TListBox& list, int line) {
    list.ClearList();
    WalkDesigns<Design>(owner, document, line, [&list](Design* design) {
        list.AddString(design->name_.str());
        return false;
    });
}

}  // namespace

// ---- the shared part -------------------------------------------------------------------------

template <class Design>
FDesignNameDialog<Design>::FDesignNameDialog(TWindow* parent, PtOnDemand<Design>& design,
                                             FZORDocument* document, const Kind& kind,
                                             const char* caption, uint32 resId, TModule* module)
    : TDialog(parent, resId, module),
      document_(document),
      design_(design),
      name_(this, kIdName, kDesignNameLength + 1),
      list_(this, kIdList),
      kind_(kind),
      caption_(caption) {}

// The list is filled here, before a derived dialog continues its own set-up; the contour dialogs
// rely on this when they count the rows.
template <class Design>
void FDesignNameDialog<Design>::SetupWindow() {
    TDialog::SetupWindow();
    if (caption_) SetCaption(caption_);
    ListDesigns<Design>(this, document_, list_, kind_.listLine);
    list_.OnSelChange([this] { EvListSelChange(); });
    list_.OnDblClk([this] { EvListDblClk(); });
}

// Typed text is cut to the same length as text taken from the list, so both are compared with the
// stored names in the same form.
template <class Design>
std::string FDesignNameDialog<Design>::GetName() const {
    return FirstCharacters(name_.GetText(), kDesignNameLength);
}

// An index below zero means no row is selected, and the name typed so far stays.
template <class Design>
void FDesignNameDialog<Design>::EvListSelChange() {
    const int index = list_.GetSelIndex();
    if (index < 0) return;
    name_.SetText(FirstCharacters(list_.GetString(index), kDesignNameLength));
}

// CmOk reads the name field and not the list, so the row's name has to be copied there first.
template <class Design>
void FDesignNameDialog<Design>::EvListDblClk() {
    EvListSelChange();
    CmOk();
}

// Returns the first design in set order with this name, or null. The caller owns the hold taken
// here and must release it.
template <class Design>
Design* FDesignNameDialog<Design>::FindByName(const std::string& name, int line) {
    Design* found = nullptr;
    WalkDesigns<Design>(this, document_, line, [&](Design* design) {
        if (!(design->name_ == PtString(name))) return false;
        design->Hold();
        found = design;
        return true;
    });
    return found;
}

template <class Design>
void FDesignNameDialog<Design>::ShowError(uint32 textId) {
    MessageBox(this, ApplicationText(textId), "Error", MB_OK | MB_ICONEXCLAMATION);
}

// An empty name leaves the dialog open without a message. The caller's reference is changed only
// once a design was found, so an unknown name leaves it as it was.
template <class Design>
void FDesignNameDialog<Design>::CmOk() {
    const std::string name = GetName();
    if (name.empty()) return;
    Design* design = FindByName(name, kind_.okLine);
    if (!design) {
        ShowError(kind_.notFound);
        return;
    }
    design_.SetReference(design);
    // Gives back the hold from FindByName; the result now rests with design_.
    design->Release();
    if (CanClose()) CloseWindow(IDOK);
}

template <class Design>
void FDesignNameDialog<Design>::CmCancel() {
    if (CanClose()) CloseWindow(IDCANCEL);
}

// With no open design the name field is left alone. The design that Get delivers is released here
// once its name has been copied.
template <class Design>
void FDesignNameDialog<Design>::ShowOpenDesignName() {
    Design* open = nullptr;
    if (design_.IsEmpty() || design_.Get(open) != PtOK || !open) return;
    name_.SetText(FirstCharacters(open->name_.str(), kDesignNameLength));
    open->Release();
}

// Only decides whether the name can be used; storing the design is left to the caller. The
// accepted flag is cleared first, so an empty or taken name leaves it at 0 while the name itself
// is still handed back.
template <class Design>
void FDesignNameDialog<Design>::SaveAsOk(std::string& name, int16& accepted) {
    name = GetName();
    accepted = 0;
    if (name.empty()) return;
    bool taken = false;
    WalkDesigns<Design>(this, document_, kind_.saveAsLine, [&](Design* design) {
        if (!(design->name_ == PtString(name))) return false;
        // The open design may keep its own name.
        taken = design_.IsEmpty() || design->GetId() != design_.GetId();
        // A match with the open design itself answers false, so the walk goes on and still finds
        // another design of the same name further along the set.
        return taken;
    });
    if (taken) {
        ShowError(kind_.nameTaken);
        return;
    }
    accepted = 1;
    if (CanClose()) CloseWindow(IDOK);
}

// The member bodies are in this source file, so other files can link only to the types
// instantiated here. Another design type needs its line here and with the derived dialogs below.
template class FDesignNameDialog<FBarrierDesign>;
template class FDesignNameDialog<TLDesign>;

// ---- opening, deleting and remembering as ----------------------------------------------------

template <class Design, bool Deleting>
FDesignChoiceDialog<Design, Deleting>::FDesignChoiceDialog(TWindow* parent,
                                                           PtOnDemand<Design>& design,
                                                           FZORDocument* document, uint32 resId,
                                                           TModule* module)
    : FDesignNameDialog<Design>(parent, design, document, TextsOf<Design>().kind,
                                Deleting ? TextsOf<Design>().erase : TextsOf<Design>().open, resId,
                                module) {}

template <class Design>
FDesignSaveAsDialog<Design>::FDesignSaveAsDialog(TWindow* parent, PtOnDemand<Design>& design,
                                                 FZORDocument* document, uint32 resId,
                                                 TModule* module)
    : FDesignNameDialog<Design>(parent, design, document, TextsOf<Design>().kind,
                                TextsOf<Design>().saveAs, resId, module) {}

template <class Design>
void FDesignSaveAsDialog<Design>::SetupWindow() {
    FDesignNameDialog<Design>::SetupWindow();
    this->ShowOpenDesignName();
}

template class FDesignChoiceDialog<FBarrierDesign, false>;
template class FDesignChoiceDialog<FBarrierDesign, true>;
template class FDesignSaveAsDialog<FBarrierDesign>;
template class FDesignChoiceDialog<TLDesign, false>;
template class FDesignChoiceDialog<TLDesign, true>;
template class FDesignSaveAsDialog<TLDesign>;

// ---- contours --------------------------------------------------------------------------------

namespace {
const char* ContourCaption(int16 kind) {
    switch (kind) {
        case 0:
            return "Calculate Sound Level Contour";
        case 1:
            return "Calculate Noise Reduction Contour";
        default:
            return "Calculate Level Difference Contour";
    }
}
}  // namespace

// The kind set here is the contour's and chooses the caption; the base's kind_ is a different
// member and holds the messages and report lines.
FContourLaunchDialog::FContourLaunchDialog(TWindow* parent, int16 contourKind, FContourZone* zone,
                                           FBarrierDesignOnDemand& design, FZORDocument* document,
                                           uint32 resId, TModule* module)
    : FDesignNameDialog(parent, design, document, kContourDesigns, ContourCaption(contourKind),
                        resId, module),
      zoneName_(this, kIdZoneName, kZoneNameLength + 1),
      noDesignNote_(this, kIdNoDesignNote),
      zone_(zone),
      kind(contourKind) {}

void FContourLaunchDialog::SetupWindow() {
    FDesignNameDialog::SetupWindow();
    if (zone_) {
        PtString name;
        zone_->GetName(name);
        zoneName_.SetText(name.str());
    }
    // The zone's name is shown for information only and cannot be edited.
    zoneName_.EnableWindow(false);
    ShowNoDesignNote({&list_});
}

// Only list_ is counted to decide whether designs exist; the lists passed in are merely those to
// hide or show. The note and the lists are never shown together.
void FContourLaunchDialog::ShowNoDesignNote(std::initializer_list<TListBox*> lists) {
    const bool none = list_.GetCount() == 0;
    if (none) noDesignNote_.SetText(ApplicationText(kNoBarrierDesignForContours));
    noDesignNote_.Show(none ? SW_SHOW : SW_HIDE);
    for (TListBox* list : lists) list->Show(none ? SW_HIDE : SW_SHOW);
}

// Contours need a barrier design: OK without a name tells so, as an unknown name does.
void FContourLaunchDialog::CmOk() {
    if (GetName().empty()) {
        ShowError(kBarrierDesignNotFound);
        return;
    }
    FDesignNameDialog::CmOk();
}

FMultiContourLaunchDialog::FMultiContourLaunchDialog(
    TWindow* parent, int16 contourKind, FContourZone* zone, FBarrierDesignOnDemand& design,
    FBarrierDesignOnDemand& secondDesign, FZORDocument* document, uint32 resId, TModule* module)
    : FContourLaunchDialog(parent, contourKind, zone, design, document, resId, module),
      secondDesign_(secondDesign),
      secondName_(this, kIdSecondName, kDesignNameLength + 1),
      secondList_(this, kIdSecondList) {}

// The base set-up has already settled the note and the first list. The call is repeated at the end
// so that the second list is hidden or shown with them.
void FMultiContourLaunchDialog::SetupWindow() {
    FContourLaunchDialog::SetupWindow();
    ListDesigns<FBarrierDesign>(this, document_, secondList_, kSecondListLine);
    secondList_.OnSelChange([this] { EvSecondListSelChange(); });
    secondList_.OnDblClk([this] { EvSecondListDblClk(); });
    ShowNoDesignNote({&list_, &secondList_});
}

void FMultiContourLaunchDialog::EvSecondListSelChange() {
    const int index = secondList_.GetSelIndex();
    if (index < 0) return;
    secondName_.SetText(FirstCharacters(secondList_.GetString(index), kDesignNameLength));
}

// Finds both designs in a single walk and replaces the base's OK handling entirely. Both
// references are cleared before the search and again if either name is missing, so the caller gets
// two designs or none.
void FMultiContourLaunchDialog::CmOk() {
    const std::string second = FirstCharacters(secondName_.GetText(), kDesignNameLength);
    const std::string primary = GetName();
    if (primary.empty() || second.empty()) {
        ShowError(kBarrierDesignNotFound);
        return;
    }
    design_.Clear();
    secondDesign_.Clear();
    bool primaryFound = false, secondFound = false;
    WalkDesigns<FBarrierDesign>(this, document_, kMultiOkLine, [&](FBarrierDesign* design) {
        if (!secondFound && design->name_ == PtString(second)) {
            secondDesign_.SetReference(design);
            secondFound = true;
        }
        // Tested independently of the second name, so one design may serve as both: with "A" in
        // both fields, the first "A" fills both references and ends the walk.
        if (!primaryFound && design->name_ == PtString(primary)) {
            design_.SetReference(design);
            primaryFound = true;
        }
        return primaryFound && secondFound;
    });
    if (!primaryFound || !secondFound) {
        ShowError(kBarrierDesignNotFound);
        design_.Clear();
        secondDesign_.Clear();
        return;
    }
    if (CanClose()) CloseWindow(IDOK);
}

// The design is passed in as the open one, so its present name is filled in at the start and may
// be kept. The caller's name is written only on success.
bool AskBarrierDesignName(TWindow* parent, FZORDocument& run, FBarrierDesign* design,
                          std::string& name) {
    FBarrierDesignOnDemand open(design);
    FBarrierDesignSaveAsDialog dialog(parent, open, &run);
    if (dialog.Execute() != IDOK || dialog.accepted != 1) return false;
    name = dialog.name;
    return true;
}

FBarrierDesign* ChooseBarrierDesign(TWindow* parent, FZORDocument& run) {
    FBarrierDesignOnDemand chosen;
    FBarrierDesignDialog dialog(parent, chosen, &run);
    if (dialog.Execute() != IDOK || chosen.IsEmpty()) return nullptr;
    FBarrierDesign* design = nullptr;
    // The design obtained from Get is not released here: the hold passes to the caller.
    // Cancelling, or a failing Get, gives null.
    return chosen.Get(design) == PtOK ? design : nullptr;
}

}  // namespace vek
