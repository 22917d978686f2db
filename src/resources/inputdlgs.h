// inputdlgs.h — the parts the dialog templates are made of (dlgparts.cpp): the captioned dialog
// in the dialogs' font, the buttons down the right, labelled fields, and for the input dialogs
// the frame (buttons at the right, the page area above the sheet, the tab strip along the
// bottom), the sheet's point columns and the pages with their name combo box.
#pragma once
#include <vector>

#include "resources/resource.h"

namespace vek {

// The note on the pavement type beside a roadway's pavement type.
inline constexpr const char* kPavementNote =
    "Average pavement type shall be used unless a State highway agency substantiates the use of a "
    "different type with the approval of BREV";

// A dialog with a title bar, in Arial 8.
DialogResource CaptionedDialog(uint32 id, const char* caption, int cx, int cy,
                               std::vector<DialogControlResource> controls = {});
// OK (the default button), Cancel and, when asked, Help down the right at x from top, each
// 44 x 14 and 18 units below the one before.
std::vector<DialogControlResource> OkCancelHelp(int x, int top, bool help = true);
// The controls after the dialog's own, in their order.
void AddControls(DialogResource& d, std::vector<DialogControlResource> controls);

// The frame alone.
DialogResource InputDialogFrame(uint32 id, const char* caption);
// The frame with the sheet's columns and the tabs "General" and "Notes".
DialogResource MakeInputDialogFrame(uint32 id, const char* caption,
                                    std::vector<SpreadColumnResource> columns);
// An empty page (515 x 35, no title bar).
DialogResource BlankPage(uint32 id);
// An edit and the label before it on its line: the label's text stands two units lower than
// the edit's top (y), 10 units high; the edit is 12 high.
void AddLabelledEdit(DialogResource& d, int labelId, const char* label, int labelX, int labelCx,
                     int editId, int editX, int editCx, int y);
// "&Name:" at the page's left and the name combo box (with an edit field) after it, placed as a
// labelled edit is; dropCy is its height with the list open.
void AddNameCombo(DialogResource& d, int labelCx, int nameId, int comboX, int comboCx, int y,
                  int dropCy);
// A page of the barrier, receiver and parallel-barrier dialogs headed by "Name:" and the name
// combo box (200).
DialogResource NamedPage(uint32 id);
// A named page with the sequence number (edit 203) under the name.
DialogResource SequencePage(uint32 id, const char* sequenceLabel = "Sequence No.:");
// "Notes:" at x and the notes' multi-line edit after it, the page's height.
void AddNotesEdit(DialogResource& d, int x, int editId, int editCx);
// A page of the outline dialogs: "Name:" with the name combo box, then the page's own controls.
DialogResource MakeInputPage(uint32 id, int nameId, std::vector<DialogControlResource> controls);
// A page with the name and the notes' multi-line edit.
DialogResource MakeNotesPage(uint32 id, int nameId, int notesId);

// "Pnt. #": whole numbers from the minimum to 32767, given by the program (locked).
SpreadColumnResource PointNumberColumn(double minimum);
// A coordinate with the decimals shown, within -limit to limit.
SpreadColumnResource CoordinateColumn(const char* heading, int16 decimals, double limit);
// Number, x and y with six decimals, and z under that heading when there is one.
std::vector<SpreadColumnResource> PointColumns(const char* zHeading);
// The twelve cells of a vehicle flow: type, hourly volume and speed, percentage and speed, Ldn
// day, night and speed, Lden day, evening, night and speed. A cell refuses a value outside its
// range (volumes 0 to 99999, percentages 0 to 100).
SpreadSheetResource FlowSheet(int id);
// A traffic page's total of a percentage entry type: the total hourly volume (type 1), the Ldn
// ADT (2) or the Lden ADT (3) in the edit, with the periods' hours beside it.
void AddTotalControls(DialogResource& d, int entryType, int editId);
// The pages of the four traffic entry types (0 to 3) made by page(ids[type]); the percentage
// types add their total in the edit totalIds[type].
std::vector<DialogResource> TrafficEntryPages(const uint32 (&ids)[4], const int (&totalIds)[4],
                                              DialogResource (*page)(uint32));

// The templates of the building row, tree, ground and contour zone dialogs and of the
// settings dialogs.
void AddOutlineAndSettingsDialogs(std::vector<DialogResource>& dialogs);
// The parallel-barrier tables and the analysis-location dialog (paradlgs.cpp).
void AddParallelDialogs(std::vector<DialogResource>& dialogs);

}  // namespace vek
