// Dialog controls: radio groups as the template groups them, the combo box's
// searches, multiple selection, the transfer of check boxes, combo and list
// boxes, and labels whose shortcut letter focuses their field.
#include "platform/owl/controls.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "platform/owl/edit.h"
#include "platform/owl/qtapp.h"

namespace vek {
namespace {

using K = ControlKind;

const DialogResource& ControlsTemplate() {
    static const DialogResource d{
        9301,
        "Controls",
        true,
        200,
        160,
        "Arial",
        8,
        {{-1, K::GroupBox, "Units", 5, 5, 90, 40},
         {11, K::RadioButton, "&Metric", 10, 15, 60, 10, 0, TextAlign::Left, kStyleGroup},
         {12, K::RadioButton, "&English", 10, 28, 60, 10},
         {21, K::RadioButton, "Day", 100, 15, 60, 10, 0, TextAlign::Left, kStyleGroup},
         {22, K::RadioButton, "Night", 100, 28, 60, 10},
         {30, K::CheckBox, "Popup help", 10, 50, 80, 10},
         {-1, K::Static, "&Name:", 10, 66, 30, 10},
         {40, K::ComboBox, "", 45, 64, 100, 60, 0, TextAlign::Left, kStyleDropDown},
         {-1, K::Static, "&Roadways:", 10, 84, 40, 10},
         {50, K::ListBox, "", 55, 84, 100, 60, 0, TextAlign::Left, kStyleMultiSelect},
         {60, K::Edit, "", 10, 146, 60, 12}}};
    return d;
}

class ControlsDialog : public TDialog {
public:
    ControlsDialog()
        : TDialog(nullptr, ControlsTemplate()),
          metric(this, 11),
          english(this, 12),
          day(this, 21),
          night(this, 22),
          popup(this, 30),
          name(this, 40, 20),
          roads(this, 50),
          height(this, 60, 8) {}
    TRadioButton metric, english, day, night;
    TCheckBox popup;
    TComboBox name;
    TListBox roads;
    TEdit height;
};

// Two groups of radio buttons in one dialog: each keeps its own choice.
TEST(Controls, RadioButtonsExcludeOnlyWithinTheirGroup) {
    test::EnsureQApplication();
    ControlsDialog d;
    ASSERT_TRUE(d.Create());
    d.Show(SW_SHOW);
    d.metric.Check();
    d.night.Check();
    // On the button's circle: a click beyond its text misses it.
    auto click = [](TWindow& w) {
        QTest::mouseClick(w.GetHandle(), Qt::LeftButton, {},
                          QPoint(6, w.GetHandle()->height() / 2));
    };
    click(d.english);
    EXPECT_EQ(d.english.GetCheck(), BF_CHECKED);
    EXPECT_EQ(d.metric.GetCheck(), BF_UNCHECKED);
    EXPECT_EQ(d.night.GetCheck(), BF_CHECKED);  // the other group is untouched
    click(d.day);
    EXPECT_EQ(d.day.GetCheck(), BF_CHECKED);
    EXPECT_EQ(d.night.GetCheck(), BF_UNCHECKED);
    EXPECT_EQ(d.english.GetCheck(), BF_CHECKED);
}

TEST(Controls, ComboSearchesIgnoreCaseFromTheFirstItem) {
    test::EnsureQApplication();
    ControlsDialog d;
    ASSERT_TRUE(d.Create());
    for (const char* s : {"Roadway 1", "Ridge", "roadway 12", "Valley"}) d.name.AddString(s);
    const struct {
        const char* text;
        int start;
        int prefix, exact;
    } cases[] = {
        {"road", -1, 0, -1},      // prefixes match from the first item
        {"ROAD", 0, 2, -1},       // after position 0
        {"road", 2, 0, -1},       // wraps round past the last
        {"roadway 1", -1, 0, 0},  // the whole name, any case
        {"ROADWAY 12", -1, 2, 2}, {"valleys", -1, -1, -1}, {"", -1, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.name.FindString(c.text, c.start), c.prefix) << c.text << " " << c.start;
        EXPECT_EQ(d.name.FindStringExact(c.text, c.start), c.exact) << c.text << " " << c.start;
    }
    // The edit field keeps to its limit.
    d.name.SetText("A name that is longer than twenty");
    EXPECT_EQ(d.name.GetText(), "A name that is longe");
}

TEST(Controls, TransferMovesDataBothWays) {
    test::EnsureQApplication();
    ControlsDialog d;
    uint16 popup = BF_CHECKED;
    TComboBoxData names;
    names.AddString("Ridge");
    names.AddString("Valley", true);
    TListBoxData roads;
    for (const char* s : {"I-5", "SR 99", "Main St"}) roads.AddString(s);
    roads.Select(0);
    roads.Select(2);
    d.popup.SetTransferData(&popup);
    d.name.SetTransferData(&names);
    d.roads.SetTransferData(&roads);
    ASSERT_TRUE(d.Create());  // set-up transfers the data in
    EXPECT_EQ(d.popup.GetCheck(), BF_CHECKED);
    EXPECT_EQ(d.name.GetCount(), 2);
    EXPECT_EQ(d.name.GetText(), "Valley");
    EXPECT_TRUE(d.roads.IsMultipleSelection());
    EXPECT_EQ(d.roads.GetSelIndices(), (std::vector<int>{0, 2}));

    d.popup.Uncheck();
    d.name.SetSelIndex(0);
    d.roads.SetSel(0, false);
    d.roads.SetSel(1, true);
    d.TransferData(tdGetData);
    EXPECT_EQ(popup, BF_UNCHECKED);
    EXPECT_EQ(names.GetSelIndex(), 0);
    EXPECT_EQ(names.GetSelection(), "Ridge");
    EXPECT_EQ(roads.GetSelIndices(), (std::vector<int>{1, 2}));
    // A typed name that is no item comes back as the edit text.
    d.name.SetText("Hill");
    d.TransferData(tdGetData);
    EXPECT_EQ(names.GetSelIndex(), -1);
    EXPECT_EQ(names.GetSelection(), "Hill");
}

TEST(Controls, LabelShortcutsFocusTheFieldAfterThem) {
    test::EnsureQApplication();
    ControlsDialog d;
    ASSERT_TRUE(d.Create());
    std::map<std::string, QWidget*> buddies;
    for (QLabel* l : d.GetHandle()->findChildren<QLabel*>())
        buddies[l->text().toStdString()] = l->buddy();
    EXPECT_EQ(buddies["&Name:"], d.name.GetHandle());
    EXPECT_EQ(buddies["&Roadways:"], d.roads.GetHandle());
    d.Show(SW_SHOW);
    d.GetHandle()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.GetHandle(), 2000));
    QTest::keyClick(d.GetHandle(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.roads.GetHandle());
}

// Only the user's typing marks an edit modified and reaches its change handler.
TEST(Controls, EditIsModifiedByTypingNotByTheProgram) {
    test::EnsureQApplication();
    ControlsDialog d;
    ASSERT_TRUE(d.Create());
    int changes = 0;
    d.height.OnChange([&] { ++changes; });
    d.height.SetText("12.5");
    EXPECT_FALSE(d.height.IsModified());
    EXPECT_EQ(changes, 0);
    QTest::keyClicks(d.height.GetHandle(), "3");
    EXPECT_TRUE(d.height.IsModified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(d.height.GetText(), "12.53");
    d.height.ClearModify();
    EXPECT_FALSE(d.height.IsModified());
    d.height.SetText("1");
    EXPECT_FALSE(d.height.IsModified());
}

}  // namespace
}  // namespace vek
