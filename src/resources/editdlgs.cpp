// editdlgs.cpp — the templates of the graphic edit commands' small dialogs: Subdivide
// Segment, Combine Objects and Set Adjustment Factors.
#include "resources/ids.h"
#include "resources/inputdlgs.h"

namespace vek {

// Appends three finished templates to the caller's list, which keeps what it already holds. The
// first two share a local helper that lays out the buttons and divider from the dialog's size, and
// then add their own fields at the left. The third is written out in full because it asks a Yes/No
// question and so needs other buttons. Control numbers are unique only within one dialog: 304 is a
// static text in the first and an edit field in the third.
void AddEditCommandDialogs(std::vector<DialogResource>& dialogs) {
    using K = ControlKind;
    // OK, Cancel and Help down the right, behind a dividing line.
    const auto dialog = [](uint32 id, const char* caption, int width, int height) {
        // Buttons 44 wide starting at width - 50 leave a margin of 6. At width 281 they run from
        // 231 to 275 and the divider stands at 225, so fields should end before that; the group
        // boxes end at 220.
        DialogResource d = CaptionedDialog(id, caption, width, height, OkCancelHelp(width - 50, 6));
        d.controls.push_back({-1, K::Shade, "", width - 56, 4, 1, height - 8});
        return d;
    };
    DialogResource subdivide = dialog(kSubDivideSegmentDialog, "Subdivide Segment", 281, 100);
    // Each radio button is followed by the edit field on its own row, 302 with 303 and 305 with
    // 306.
    AddControls(subdivide,
                {
                    {-1, K::GroupBox, "", 6, 2, 214, 32},
                    {-1, K::Static, "Segment:", 12, 10, 34, 9},
                    {309, K::Static, "Name", 48, 10, 166, 9},
                    {310, K::Static, "Length ", 12, 21, 72, 9},
                    {304, K::Static, "current length", 86, 21, 80, 9},
                    {-1, K::GroupBox, "Subdivide By:", 6, 38, 214, 56},
                    {302, K::RadioButton, "Number of Segments:", 12, 51, 116, 12},
                    {303, K::Edit, "", 130, 51, 48, 12, 0, TextAlign::Right},
                    {305, K::RadioButton, "Length of Resulting Segments", 12, 72, 116, 12},
                    {306, K::Edit, "", 130, 72, 48, 12, 0, TextAlign::Right},
                    {307, K::Static, "", 180, 74, 36, 9},
                });
    // The template is moved into the list, so any further control must be added before this step.
    dialogs.push_back(std::move(subdivide));

    DialogResource combine = dialog(kCombineObjectsDialog, "Combine Objects", 281, 100);
    // The captions of 316 and 317 are placeholders in form, nearly as wide as their group box,
    // which leaves room for long object names.
    AddControls(combine, {
                             {-1, K::GroupBox, "", 6, 2, 214, 30},
                             {-1, K::Static, "Name:", 12, 14, 26, 9},
                             {315, K::Edit, "", 40, 12, 174, 12},
                             {-1, K::GroupBox, "Take Defaults From:", 6, 38, 214, 56},
                             {316, K::RadioButton, "object 1", 14, 52, 196, 12},
                             {317, K::RadioButton, "object 2", 14, 72, 196, 12},
                         });
    dialogs.push_back(std::move(combine));

    // Yes and No both look like the default button.
    dialogs.push_back(CaptionedDialog(
        kSetAdjustmentFactorDialog, "Set Adjustment Factors", 217, 129,
        {
            {6, K::DefPushButton, "Yes", 167, 6, 44, 14},
            {7, K::DefPushButton, "No", 167, 24, 44, 14},
            {2, K::PushButton, "Cancel", 167, 42, 44, 14},
            {998, K::PushButton, "Help", 167, 60, 44, 14},
            {-1, K::Shade, "", 161, 4, 1, 121},
            {-1, K::GroupBox, "", 6, 2, 150, 123},
            {-1, K::Static,
             "Do you wish to have Receiver Adjustments for all Selected Roadway Segments for "
             "each Selected Receiver?",
             12, 12, 138, 60},
            {-1, K::Static, "Adjustment Factor:", 12, 84, 66, 9},
            {304, K::Edit, "", 80, 82, 60, 12, 0, TextAlign::Right},
        }));
}

}  // namespace vek
