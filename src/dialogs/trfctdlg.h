// trfctdlg.h — traffic entry: the twelve-cell row of a vehicle flow shared by
// the traffic and roadway dialogs, the vehicle-type list of their first
// column, and the copy of a traffic choice that one roadway segment owns.
#pragma once
#include <memory>
#include <string>

#include "dialogs/objpage.h"
#include "dialogs/sgcntdlg.h"
#include "nobject/fpoint.h"
#include "nobject/tldesign.h"
#include "nobject/trafic.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

class FObject;
class FRoadway;
class FZORDocument;
class TVbxSpreadSheet;
class TWindow;

// Controls of the traffic dialog's pages.
constexpr int kIdTrafficTotalVolume = 202;
constexpr int kIdTrafficLdnAdt = 204;
constexpr int kIdTrafficLdenAdt = 203;
constexpr int kIdTrafficNotes = 210;
constexpr int kIdAssignTraffic = 66;

// The traffic input dialog: the run's shared traffic choices, one at a time, their flows in the
// sheet and each entry type on a page of its own; Assignment gives the current choice to the
// roadway segments selected in the plan view. Opened for a parallel-barrier source it edits
// that source's own traffic on one page.
class FTrafficDialog : public FObjectInputDialog<FTrafficChoice> {
public:
    FTrafficDialog(FZORDocument& document, TWindow* parent = nullptr, uint32 resId = kTrafficDialog,
                   TModule* module = nullptr);
    ~FTrafficDialog() override;

    static const char* StaticName();
    const char* GetViewName() override;

    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return -1; }
    // Only the shared choices are listed; a segment's or source's own copy never is.
    PtObject* LoadNameList(FObjectSelectNameListComboData& list) override;
    void CreateDefaultObject() override;
    void UpdateUnitLabels() override;
    void UpdateButtons() override;
    PtAllSetBase* CreateAllSet() override;
    bool VnCommit(bool force) override;

    std::string FormatRow(PtObject* element, int32 row) override;
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override { return object_ ? &object_->flows_ : nullptr; }
    PtObject* CreateRowElement() override { return new FVehicleFlowStruct(); }

    // Shows a parallel-barrier source's own traffic on one page; Apply then tells the views
    // with notification 48.
    void ShowParallelSourceTraffic(FTrafficChoice* traffic, TLDesign* design, TLSource* source);
    bool IsParallelSourceMode() const { return !design_.IsEmpty(); }

    // Asks the plan views for their selection; the answer, to this dialog alone, comes back
    // before this returns.
    void CmAssignTraffic();
    bool VnSelectionReply(int16 replyCode, const SelectionNotification& selection) override;
    bool VnAssignTraffic(const SelectionNotification& selection);
    bool VnUserVehiclesChanged();
    FTrafficChoice* GetChoice() const { return object_; }

protected:
    void SetupWindow() override;

private:
    // A choice that never reached the run takes its flows with it.
    void DropUnstoredChoice();
    bool AssignToSegment(FRoadway& roadway, FRoadPoint& point);

    std::unique_ptr<FSpreadColumnTitle> speedTitles_[4];
    TLSourceOnDemand source_;
    TLDesignOnDemand design_;
    std::string viewName_;
};

// The base of the traffic dialog's pages: the name combo box, disabled for a private copy.
class FTrafficTabDialog : public FObjectTabDialog<FTrafficDialog, FTrafficChoice> {
public:
    FTrafficTabDialog(FTrafficDialog* owner, uint32 resId, FTrafficChoice* choice)
        : FObjectTabDialog(owner, resId, choice, kIdNameCombo, 51) {}
    void SetCurrentObject(PtObject* object, int nameIndex) override;
    int TransferObject(void* buffer, TTransferDirection direction) override;
};

// The edit of one 32-bit total of a traffic choice (the total hourly volume or an ADT), six
// digits, on a page of the traffic or the roadway dialog.
class FTrafficTotalEdit : public TEdit {
public:
    FTrafficTotalEdit(TDialog* page, int id, int32 FTrafficChoice::*field);
    // Set data shows the choice's total; get data stores a typed total (held to 0..999999) in
    // the choice and answers true, and leaves a total the user did not type alone.
    bool TransferTotal(FTrafficChoice& choice, TTransferDirection direction);

private:
    int32 FTrafficChoice::*field_;
};

// The 32-bit number of an edit, its digits read and held to 0..999999 (the edit takes six).
int32 EditCount(const TEdit& edit);

// A page with one total of a traffic choice in an edit whose typing marks the dialog changed,
// over the page base of the traffic or the roadway dialog. The page's transfer says which
// choice the total belongs to.
template <class Base>
class FTrafficTotalPage : public Base {
public:
    FTrafficTotalPage(typename Base::Owner* owner, uint32 resId, typename Base::Object* object,
                      int editId, int32 FTrafficChoice::*field)
        : Base(owner, resId, object), total_(this, editId, field) {
        this->WatchEdit(total_);
    }
    TEdit& GetTotalEdit() { return total_; }

protected:
    FTrafficTotalEdit total_;
};

// The total of the choice shown.
class FTrafficTotalDialog : public FTrafficTotalPage<FTrafficTabDialog> {
public:
    using FTrafficTotalPage::FTrafficTotalPage;
    int TransferObject(void* buffer, TTransferDirection direction) override;
};

using FTrafficNotesDialog =
    FObjectNotesDialog<FTrafficTabDialog, kTrafficNotesDialog, kIdTrafficNotes>;

// Assignment: the Traffic button, enabled for a shared choice.
class FTrafficDefaultsDialog : public FTrafficTabDialog {
public:
    FTrafficDefaultsDialog(FTrafficDialog* owner, FTrafficChoice* choice);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    bool EvCommand(uint32 id) override;

protected:
    void SetupWindow() override;
};

// The page's traffic button (Assign, Copy All) shows the bitmap at 24 by 24 pixels; without the
// bitmap it keeps its text.
void SetTrafficButtonFace(TDialog& page, int buttonId, uint32 bitmapId);

// A new traffic dialog on the run each time (the parallel-barrier source dialog hands it a
// source's traffic); none without the template.
FTrafficDialog* OpenTrafficDialog(FZORDocument& document);

// The run's traffic entry types, by the preferences' field.
inline constexpr const char* kTrafficEntryTypeNames[4] = {"LAeq1h Hourly", "LAeq1h Percent", "Ldn",
                                                          "Lden"};
const char* TrafficEntryTypeName(int16 type);  // outside 0..3: the first

// The highest hourly volume a flow holds.
constexpr int32 kMaxHourlyVolume = 99999;

// The vehicle type of a name, compared whole and in its case; 9 for anything else.
int16 VehicleTypeOfName(const std::string& name);
// The vehicle type of the row cell at s (the text up to its tab); the cell after that tab, or
// null (the type left alone) when no tab ends the cell.
const char* ReadVehicleTypeCell(const char* s, int16& type);

// "%s\t%ld\t%.2f\t%d\t%.2f\t%d\t%d\t%.2f\t%d\t%d\t%d\t%.2f\r": the type's name, the hourly
// volume and speed, the percentage and its speed, Ldn day, night and speed, Lden day, evening,
// night and speed; speeds in the run's units.
std::string FormatFlowRow(const FVehicleFlowStruct& flow, int16 units);
// A row text into the flow: the type's name before the first tab (no tab: nothing stored), then
// each cell after its tab until a tab is missing. Volumes are held to 0..99999, percentages to
// 0..100; thousands separators in numbers are ignored.
void ParseFlowRow(const std::string& text, FVehicleFlowStruct* flow, int16 units);

// The choices of the vehicle-type cells: the five standard types, the user-defined vehicles the
// run's emission defines (a similar type other than none), "Unknown"; each followed by a tab.
std::string VehicleTypeChoices(FZORDocument& document);
// Writes the choices into column 1 of every row of the sheet.
void SetVehicleTypeChoices(TVbxSpreadSheet& sheet, const std::string& choices);

}  // namespace vek
