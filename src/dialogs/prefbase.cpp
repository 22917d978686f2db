/*
 * Runs the preference dialogs of a run: general set-up, default input objects and run
 * identification. They share a base that edits the run's preferences object directly: OK has the
 * derived class read its controls through TransferPreferences, stores the object and then notifies
 * the document, while Cancel makes the database restore the stored values. Derived classes differ
 * in their controls, their transfer and whether a change counts against the results. The order
 * inside OK matters, because listeners convert pending values with the run's old units before the
 * new ones are set.
 */
#include "dialogs/prefbase.h"

#include <algorithm>

#include "dialogs/trfctdlg.h"
#include "document/zordoc.h"
#include "nobject/commands.h"
#include "nobject/prefer.h"
#include "nobject/vncodes.h"
#include "platform/core/messagebox.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/owl/help.h"

namespace vek {
namespace {

constexpr const char* kModule = "PREFBASE";
constexpr const char* kHelpFile = "vek.hlp";
constexpr uint32 kStrUnappliedChanges = 25619;
constexpr int kIdHelp = 998;
constexpr int16 kDefaultGroundTypes = 8;  // every type but "Custom"
constexpr unsigned kTextLength = 200;

// Gives the preferences back the values the run holds: a write of them undone at once makes
// the database read them again.
int16 RereadPreferences(FPreferences* preferences) {
    // Preferences outside a database have no stored values to go back to.
    PtBase* base = preferences->GetBase();
    if (!base) return PtOK;
    if (const int16 st = base->BeginTransaction(); st != PtOK) return st;
    const int16 stored = preferences->Store(PtFLAT);
    // Aborted even when the store failed, so that the transaction begun above is not left open.
    // The store's error is the one reported if both fail.
    const int16 aborted = base->AbortTransaction();
    return stored != PtOK ? stored : aborted;
}


// Lets the document's FillNameList write straight into a combo box. It holds only a reference, so
// the combo must outlive it.
class ComboNames : public FNameList {
public:
    explicit ComboNames(TComboBox& combo) : combo_(combo) {}
    void Clear() override { combo_.ClearList(); }
    void Add(const std::string& name) override { combo_.AddString(name); }

private:
    TComboBox& combo_;
};

}  // namespace

// --- base ------------------------------------------------------------------------------

FPreferencesBaseDialog::FPreferencesBaseDialog(TWindow* parent, FZORDocument* document,
                                               uint32 resId, TModule* module)
    : TDialog(parent, resId, module), ok_(this, 1), cancel_(this, 2), document_(document) {
    if (document_) preferences_ = document_->GetPreferences();
    // The units the run had on opening; OK compares against them to decide whether the unit
    // notices go out.
    if (preferences_) initialUnits_ = preferences_->units_;
    SetCommandHandler(kIdHelp, [this] { CmHelp(); });
}

FPreferencesBaseDialog::~FPreferencesBaseDialog() = default;

// Checks come first, then the transfer, the store and the notices, so that listeners hear only of
// values that were stored. Without a document or preferences the dialog just closes.
void FPreferencesBaseDialog::CmOk() {
    if (document_ && preferences_) {
        // Nothing is asked, stored or announced while a field holds a value it refuses.
        if (!ControlsCanClose()) return;
        // An answer here is a view that still holds unapplied changes. Its window, or that
        // window's parent if it has one, comes to the front, and the dialog stays open with the
        // preferences untouched.
        if (TView* holder = document_->QueryUnappliedChanges(true, kStrUnappliedChanges, nullptr)) {
            if (TWindow* w = holder->GetWindow())
                Ui().BringToTop(w->GetParent() ? w->GetParent() : w);
            return;
        }
        TransferPreferences(tdGetData);
        if (const int16 st = preferences_->Store(); st != PtOK) {
            // The dialog stays open on its values; Cancel gives the stored ones back.
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        const bool unitsChanged = preferences_->units_ != initialUnits_;
        // Dialogs that still apply something convert it with the old unit copy.
        if (unitsChanged) document_->Notify<vnUnitsChanging>();
        // Set between the two notices: listeners to vnUnitsChanging still find the old units in
        // the run, listeners to vnUnitsChanged the new ones.
        document_->units = preferences_->units_;
        if (unitsChanged) document_->Notify<vnUnitsChanged>();
        document_->Notify<vnPreferencesChanged>();
        // ChangesResults is asked after the transfer, since it looks at the preferences object and
        // not at the controls.
        document_->MarkChanged(ChangesResults(), true);
        // If CanClose refuses below and the user presses OK again, the same change of units is not
        // announced twice.
        initialUnits_ = preferences_->units_;
    }
    if (CanClose()) CloseWindow(IDOK);
}

// This path does not go through CanClose, so it closes the help window itself.
void FPreferencesBaseDialog::CmCancel() {
    if (helpUsed_) {
        WinHelp(this, kHelpFile, HELP_QUIT, 0);
        helpUsed_ = 0;
    }
    // The object may already hold unstored edits, from a switch of units or from an OK whose store
    // failed, so it is read back. An error is reported, but the dialog closes all the same.
    if (preferences_)
        if (const int16 st = RereadPreferences(preferences_.get()); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    CloseWindow(IDCANCEL);
}

void FPreferencesBaseDialog::CmHelp() {
    // Remembers whether help was opened, so that HELP_QUIT is sent on closing only when it was.
    helpUsed_ = WinHelp(this, kHelpFile, HELP_CONTEXT, GetResId()) ? 1 : 0;
}

bool FPreferencesBaseDialog::CanClose() {
    if (helpUsed_) {
        WinHelp(this, kHelpFile, HELP_QUIT, 0);
        helpUsed_ = 0;
    }
    return TDialog::CanClose();
}

// --- General ---------------------------------------------------------------------------

FGeneralPreferencesDialog::FGeneralPreferencesDialog(TWindow* parent, FZORDocument* document,
                                                     uint32 resId, TModule* module)
    : FPreferencesBaseDialog(parent, document, resId, module),
      units_(this, 210, 50),
      entryType_(this, 204),
      groundType_(this, 207),
      humidity_(this, 205, 7),
      temperature_(std::make_unique<FInt16EditConverter>(this, 206, 7, 213,
                                                         new FInt16RangeValidator(-999, 999, 7))),
      subsourceHeight_(std::make_unique<FFloat32EditConverter>(
          this, 208, 11, 211, new FFloat32RangeValidator(0, 99999, 11, "%.2f"))),
      distanceLimit_(std::make_unique<FFloat32EditConverter>(
          this, 209, 11, 212, new FFloat32RangeValidator(0, 99999, 11))) {
    // A relative humidity is a share of saturation: above 100 % the air's absorption is no
    // longer what the engine's formulas describe, so such a value is refused like one beyond
    // a field's range.
    humidity_.SetValidator(TransferValidator<FInt16RangeValidator>(int16{0}, int16{100}, int16{7}));
    units_.OnSelChange([this] { UnitsChanged(); });
    // The starting point for ChangesResults: the values as they were before any control could
    // change them.
    if (FPreferences* p = GetPreferences()) opened_ = CalculatedOf(*p);
}

// The values whose change makes computed results stale. Units, distance limit and subsource height
// are not among them, so switching from English to Metric alone does not count.
FGeneralPreferencesDialog::Calculated FGeneralPreferencesDialog::CalculatedOf(
    const FPreferences& p) {
    return {p.relativeHumidity_, p.temperature_.Value(), p.defaultGroundType_, p.trafficEntryType_};
}

bool FGeneralPreferencesDialog::ChangesResults() const {
    const FPreferences* p = GetPreferences();
    // A changed humidity, say 50 to 60, answers true; putting it back to 50 before OK answers
    // false. Without preferences nothing can have changed.
    return p && !(CalculatedOf(*p) == opened_);
}

void FGeneralPreferencesDialog::SetupWindow() {
    FPreferencesBaseDialog::SetupWindow();
    // The order is part of the stored format: the selected line number is written to units_ as it
    // is, 0 for English and 1 for Metric.
    units_.AddString("English");
    units_.AddString("Metric");
    for (const char* name : kTrafficEntryTypeNames) entryType_.AddString(name);
    // Stops before the custom type, which has no resistivity of its own to serve as a default. The
    // line number is again the stored value.
    for (int16 i = 0; i < kDefaultGroundTypes; ++i) groundType_.AddString(GroundTypeName(i));
    // Comes after the lists are filled, because the transfer selects lines by index.
    TransferPreferences(tdSetData);
}

// The units argument says which units the fields' text is in, for reading as for showing. The
// preferences are not tested here, so callers must have done so.
void FGeneralPreferencesDialog::TransferUnitFields(int16 units, TTransferDirection direction) {
    FPreferences* p = GetPreferences();
    temperature_->TransferValue(p->temperature_, units, direction);
    distanceLimit_->TransferValue(p->distanceLimit_, units, direction);
    subsourceHeight_->TransferValue(p->subsourceHeight_, units, direction);
}

void FGeneralPreferencesDialog::TransferPreferences(TTransferDirection direction) {
    FPreferences* p = GetPreferences();
    if (!p) return;
    // The units are settled before the fields that depend on them, since displayedUnits_ decides
    // how their text is converted. When reading back, the combo and the fields already agree,
    // because UnitsChanged converts the fields at each switch.
    if (direction == tdSetData) {
        units_.SetSelIndex(p->units_ == kMetricUnits ? 1 : 0);
    } else if (const int line = units_.GetSelIndex(); line >= 0) {
        p->units_ = static_cast<int16>(line);
    }
    displayedUnits_ = p->units_ == kMetricUnits ? kMetricUnits : 0;
    humidity_.Transfer(&p->relativeHumidity_, direction);
    TransferUnitFields(displayedUnits_, direction);
    if (direction == tdSetData) {
        entryType_.SetSelIndex(p->trafficEntryType_);
        groundType_.SetSelIndex(p->defaultGroundType_);
    } else {
        // With no line selected, GetSelIndex is negative and the stored value is kept.
        if (const int line = entryType_.GetSelIndex(); line >= 0)
            p->trafficEntryType_ = static_cast<int16>(line);
        if (const int line = groundType_.GetSelIndex(); line >= 0)
            p->defaultGroundType_ = static_cast<int16>(line);
    }
}

// The three unit fields read back in the units they show, then shown in the new ones; nothing
// is stored before OK. A field holding a value it refuses keeps the units as they were.
void FGeneralPreferencesDialog::UnitsChanged() {
    const int16 units = units_.GetSelIndex() == 1 ? kMetricUnits : 0;
    // Choosing the units already shown must not send the fields through a needless conversion and
    // its rounding.
    if (units == displayedUnits_ || !GetPreferences()) return;
    // All three fields are checked before any is read, so that a refused value cannot leave some
    // fields in the new units and others in the old. The combo is set back to match what the
    // fields still show.
    for (FEditConverter* edit : {static_cast<FEditConverter*>(temperature_.get()),
                                 static_cast<FEditConverter*>(distanceLimit_.get()),
                                 static_cast<FEditConverter*>(subsourceHeight_.get())}) {
        if (!edit->IsValid(true)) {
            units_.SetSelIndex(displayedUnits_ == kMetricUnits ? 1 : 0);
            return;
        }
    }
    // The preferences object is the go-between: values are read into it in the old units and shown
    // from it in the new ones. It therefore changes before OK, and Cancel has to read it back from
    // the database.
    TransferUnitFields(displayedUnits_, tdGetData);
    TransferUnitFields(units, tdSetData);
    displayedUnits_ = units;
}

// --- Default Input Objects ---------------------------------------------------------------

namespace {

// One row for each kind of object, so that the dialog can treat them all in one loop without
// knowing their classes.
struct DefaultKind {
    int id;
    // The template's name, or none.
    PtObject* (*get)(FPreferences&);
    // Fills the combo with the run's names of the kind.
    void (*fill)(FZORDocument&, FNameList&);
    // The object of that name, held; null when the run has none.
    PtObject* (*find)(FZORDocument&, const PtString&);
    void (*set)(FPreferences&, PtObject*);
};

// The lambdas capture nothing, so they convert to the plain function pointers of DefaultKind. A
// dynamic_cast of null gives null, which lets the same setter clear a template.
#define VEK_DEFAULT_KIND(id, Class, Getter, Setter, Set, Finder)                         \
    DefaultKind {                                                                        \
        id, [](FPreferences& p) -> PtObject* { return p.Getter(); },                     \
            [](FZORDocument& d, FNameList& l) { d.FillNameList(d.Set.get(), l); },       \
            [](FZORDocument& d, const PtString& n) -> PtObject* { return d.Finder(n); }, \
            [](FPreferences& p, PtObject* o) { p.Setter(dynamic_cast<Class*>(o)); }      \
    }

// In the order of the dialog's kinds.
const DefaultKind kDefaultKinds[FInputDefaultsDialog::kKinds] = {
    VEK_DEFAULT_KIND(203, FRoadway, GetDefaultRoadway, SetDefaultRoadway, roadwaySet,
                     FindRoadwayByName),
    VEK_DEFAULT_KIND(204, FReceiver, GetDefaultReceiver, SetDefaultReceiver, receiverSet,
                     FindReceiverByName),
    VEK_DEFAULT_KIND(210, FBarrier, GetDefaultBarrier, SetDefaultBarrier, barrierSet,
                     FindBarrierByName),
    VEK_DEFAULT_KIND(211, FBuilding, GetDefaultBuilding, SetDefaultBuilding, buildingSet,
                     FindBuildingByName),
    VEK_DEFAULT_KIND(205, FElevationLine, GetDefaultElevationLine, SetDefaultElevationLine,
                     elevationLineSet, FindElevationLineByName),
    VEK_DEFAULT_KIND(206, FGroundZone, GetDefaultGroundZone, SetDefaultGroundZone, groundZoneSet,
                     FindGroundZoneByName),
    VEK_DEFAULT_KIND(209, FTreeZone, GetDefaultTreeZone, SetDefaultTreeZone, treeZoneSet,
                     FindTreeZoneByName),
    VEK_DEFAULT_KIND(207, FContourZone, GetDefaultContourZone, SetDefaultContourZone,
                     contourZoneSet, FindContourZoneByName),
};
#undef VEK_DEFAULT_KIND

// The order in which the templates are taken.
constexpr FInputDefaultsDialog::Kind kTakeOrder[] = {
    FInputDefaultsDialog::kBarrier,     FInputDefaultsDialog::kBuilding,
    FInputDefaultsDialog::kContourZone, FInputDefaultsDialog::kTerrainLine,
    FInputDefaultsDialog::kGroundZone,  FInputDefaultsDialog::kReceiver,
    FInputDefaultsDialog::kTreeZone,    FInputDefaultsDialog::kRoadway};

}  // namespace

FInputDefaultsDialog::FInputDefaultsDialog(TWindow* parent, FZORDocument* document, uint32 resId,
                                           TModule* module)
    : FPreferencesBaseDialog(parent, document, resId, module) {
    // Combo k belongs to row k of the table; the Kind values index both, so table and enumeration
    // must keep the same order.
    for (int k = 0; k < kKinds; ++k)
        combos_[k] = std::make_unique<TComboBox>(this, kDefaultKinds[k].id, 50);
}

void FInputDefaultsDialog::SetupWindow() {
    FPreferencesBaseDialog::SetupWindow();
    FZORDocument* doc = GetDocument();
    FPreferences* p = GetPreferences();
    for (int k = 0; k < kKinds; ++k) {
        TComboBox& combo = *combos_[k];
        ComboNames names(combo);
        if (doc) kDefaultKinds[k].fill(*doc, names);
        combo.AddString(ProgramDefaults());
        std::string shown = ProgramDefaults();
        if (p)
            if (PtObject* current = kDefaultKinds[k].get(*p)) {
                PtString name;
                current->GetDisplayName(name);
                shown = name.str();
            }
        // A template whose name is not among the run's names is not found, and the program
        // defaults are shown instead.
        const int line = combo.FindStringExact(shown);
        combo.SetSelIndex(line >= 0 ? line : combo.GetCount() - 1);
    }
}

void FInputDefaultsDialog::TransferPreferences(TTransferDirection direction) {
    FZORDocument* doc = GetDocument();
    FPreferences* p = GetPreferences();
    // Only reading back is done here; SetupWindow has already shown the current templates.
    if (direction != tdGetData || !doc || !p) return;
    for (Kind k : kTakeOrder) {
        // The text is cut to 100 characters before it is compared or looked up. A name the run
        // does not know matches neither branch, and the kind keeps its present template.
        const std::string text = combos_[k]->GetText().substr(0, 100);
        if (text == ProgramDefaults()) {
            kDefaultKinds[k].set(*p, nullptr);
        } else if (PtObject* found = kDefaultKinds[k].find(*doc, PtString(text))) {
            kDefaultKinds[k].set(*p, found);
            // The finder answers a held object, so its hold is released here, after the setter has
            // used it.
            found->Release();
        }
    }
}

// --- Run Identification ----------------------------------------------------------------

namespace {
// Entry i is the text edited by the control with kIdentificationIds[i]; the two arrays must be
// changed together.
PtString FPreferences::*const kIdentificationTexts[4] = {
    &FPreferences::runTitle_, &FPreferences::organization_, &FPreferences::project_,
    &FPreferences::analyst_};
constexpr int kIdentificationIds[4] = {214, 211, 212, 213};
}  // namespace

FUserPreferencesDialog::FUserPreferencesDialog(TWindow* parent, FZORDocument* document,
                                               uint32 resId, TModule* module)
    : FPreferencesBaseDialog(parent, document, resId, module), popupHelp_(this, 210) {
    FPreferences* p = GetPreferences();
    for (int i = 0; i < 4; ++i) {
        // Typing stops at 199 characters; a longer stored text is shown whole.
        const std::size_t stored = p ? (p->*kIdentificationTexts[i]).str().size() : 0;
        // The limit counts one more than the characters allowed. A stored text of 250 characters
        // raises it from 200 to 251, so that showing the text does not cut it.
        const unsigned limit = std::max<unsigned>(kTextLength, static_cast<unsigned>(stored) + 1);
        texts_[i] = std::make_unique<TEdit>(this, kIdentificationIds[i], limit);
    }
}

void FUserPreferencesDialog::SetupWindow() {
    FPreferencesBaseDialog::SetupWindow();
    TransferPreferences(tdSetData);
}

void FUserPreferencesDialog::TransferPreferences(TTransferDirection direction) {
    FPreferences* p = GetPreferences();
    if (!p) return;
    // Only texts the user edited are read back; the others keep their stored value untouched. The
    // flag is cleared after either direction, so that it stands for typing since the last
    // transfer.
    for (int i = 0; i < 4; ++i) {
        TEdit& edit = *texts_[i];
        PtString& text = p->*kIdentificationTexts[i];
        if (direction == tdSetData)
            edit.SetText(text.str());
        else if (edit.IsModified())
            text = edit.GetText();
        edit.ClearModify();
    }
    if (direction == tdSetData)
        popupHelp_.SetCheck(p->popupHelp_ != 0 ? BF_CHECKED : BF_UNCHECKED);
    else
        p->popupHelp_ = popupHelp_.GetCheck() == BF_CHECKED ? 1 : 0;
}

// --- commands ----------------------------------------------------------------------------

namespace {
// The dialog lives on the handler's stack and is gone once Execute returns. A run that is not an
// FZORDocument opens nothing.
template <class Dialog>
void RegisterModal(FCommandRegistry& registry, uint32 command) {
    registry.Register(command, [](TWindow* parent, FRun& run) {
        if (auto* document = dynamic_cast<FZORDocument*>(&run)) {
            Dialog dialog(parent, document);
            dialog.Execute();
        }
    });
}
}  // namespace

void RegisterPreferencesCommands(FCommandRegistry& registry) {
    RegisterModal<FGeneralPreferencesDialog>(registry, kCmGeneralSetup);
    RegisterModal<FInputDefaultsDialog>(registry, kCmObjectDefaults);
    RegisterModal<FUserPreferencesDialog>(registry, kCmRunIdentification);
}

}  // namespace vek
