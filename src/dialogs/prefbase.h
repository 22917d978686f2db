// prefbase.h — the settings dialogs of a run: General (units, traffic entry type, propagation
// parameters, line-of-sight check), Default Input Objects (the object of each kind that new
// objects copy) and Run Identification. They edit the run's one preferences object modally;
// OK stores it in the run's transaction and tells the run's views, Cancel gives it back its
// stored values.
#pragma once
#include <memory>
#include <string>

#include "dialogs/validtrs.h"
#include "platform/db/ptobject.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "resources/ids.h"

namespace vek {

class FCommandRegistry;
class FPreferences;
class FZORDocument;

class FPreferencesBaseDialog : public TDialog {
public:
    FPreferencesBaseDialog(TWindow* parent, FZORDocument* document, uint32 resId,
                           TModule* module = nullptr);
    ~FPreferencesBaseDialog() override;

    // Get data: the fields into the preferences; set data: the preferences into the fields.
    virtual void TransferPreferences(TTransferDirection direction) = 0;
    // Whether the values taken at OK change what the sound-level calculation computes, so that
    // stored results no longer belong to the run.
    virtual bool ChangesResults() const { return false; }

    // Every field checked, then the other input dialogs asked to apply (25619), then the
    // preferences stored; only a stored change is announced (52 before the document's unit
    // copy changes, 51 after it, 50) and marks the run changed. Anything refused or failed
    // keeps the dialog open with nothing announced.
    void CmOk() override;
    // The preferences get back their stored values.
    void CmCancel() override;
    void CmHelp();
    bool CanClose() override;

    FPreferences* GetPreferences() const { return preferences_.get(); }
    FZORDocument* GetDocument() const { return document_; }

private:
    TButton ok_, cancel_;
    PtHolder<FPreferences> preferences_;  // held until the dialog goes
    FZORDocument* document_;
    int16 initialUnits_ = 0;
    int16 helpUsed_ = 0;
};

// Units, traffic entry type, humidity, temperature, default ground type, subsource height and
// distance limit. Changing the units shows the three unit fields in the new units at once.
class FGeneralPreferencesDialog : public FPreferencesBaseDialog {
public:
    FGeneralPreferencesDialog(TWindow* parent, FZORDocument* document,
                              uint32 resId = kGeneralPreferencesDialog, TModule* module = nullptr);
    void TransferPreferences(TTransferDirection direction) override;
    // Humidity, temperature, default ground type or traffic entry type changed.
    bool ChangesResults() const override;

    TComboBox& GetUnitsCombo() { return units_; }
    int16 GetDisplayedUnits() const { return displayedUnits_; }

protected:
    void SetupWindow() override;

private:
    void UnitsChanged();
    // Temperature, distance limit and subsource height in that unit system.
    void TransferUnitFields(int16 units, TTransferDirection direction);

    TComboBox units_, entryType_, groundType_;
    TEdit humidity_;
    std::unique_ptr<FInt16EditConverter> temperature_;
    std::unique_ptr<FFloat32EditConverter> subsourceHeight_, distanceLimit_;
    int16 displayedUnits_ = 0;
    // What the calculation reads, as stored when the dialog opened.
    struct Calculated {
        int16 humidity, temperature, groundType, entryType;
        bool operator==(const Calculated&) const = default;
    };
    static Calculated CalculatedOf(const FPreferences& p);
    Calculated opened_{};
};

// One combo per kind: the names of the run's objects of the kind and "<program defaults>".
class FInputDefaultsDialog : public FPreferencesBaseDialog {
public:
    FInputDefaultsDialog(TWindow* parent, FZORDocument* document,
                         uint32 resId = kInputDefaultsDialog, TModule* module = nullptr);
    // Set data does nothing (the set-up fills the combos); get data takes each kind's template
    // by the name chosen, clears it for "<program defaults>" and keeps it for a name the run
    // does not have.
    void TransferPreferences(TTransferDirection direction) override;

    static const char* ProgramDefaults() { return "<program defaults>"; }
    enum Kind {
        kRoadway,
        kReceiver,
        kBarrier,
        kBuilding,
        kTerrainLine,
        kGroundZone,
        kTreeZone,
        kContourZone,
        kKinds
    };
    TComboBox& GetCombo(Kind kind) { return *combos_[kind]; }

protected:
    void SetupWindow() override;

private:
    std::unique_ptr<TComboBox> combos_[kKinds];
};

// The run's title, organisation, project and analyst, and the popup help flag. A text is
// written back only when it was edited, so a stored text of any length stays whole.
class FUserPreferencesDialog : public FPreferencesBaseDialog {
public:
    FUserPreferencesDialog(TWindow* parent, FZORDocument* document,
                           uint32 resId = kUserPreferencesDialog, TModule* module = nullptr);
    void TransferPreferences(TTransferDirection direction) override;
    TEdit& GetTitleEdit() { return *texts_[0]; }

protected:
    void SetupWindow() override;

private:
    std::unique_ptr<TEdit> texts_[4];  // run title, organisation, project, analyst
    TCheckBox popupHelp_;
};

// Setup | General, Defaults for Objects and Run Identification: each opens its dialog modally
// on the current run.
void RegisterPreferencesCommands(FCommandRegistry& registry);

}  // namespace vek
