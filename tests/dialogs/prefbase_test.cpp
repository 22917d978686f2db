// The settings dialogs on the sample run in the program: what OK stores and announces, what
// Cancel gives back, and the dialogs opened from their Setup commands.
#include "dialogs/prefbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "dialogs/treedilg.h"
#include "outlinefixture.h"
#include "support/typekeys.h"

namespace vek::test {
namespace {

// Records the unit and preference notifications with the document's unit copy at each.
class Listener : public TView {
public:
    explicit Listener(FZORDocument& doc) : TView(doc) {
        Responses().On<vnUnitsChanging>([this, &doc] { return Heard(52, doc); });
        Responses().On<vnUnitsChanged>([this, &doc] { return Heard(51, doc); });
        Responses().On<vnPreferencesChanged>([this, &doc] { return Heard(50, doc); });
    }
    const char* GetViewName() override { return "Listener"; }
    bool Heard(int code, FZORDocument& doc) {
        heard.push_back({code, doc.units});
        return true;
    }
    std::vector<std::pair<int, int16>> heard;
};

class Settings : public InputDialogs {
protected:
    void SetUp() override {
        InputDialogs::SetUp();
        OpenSample();
        Change([](FPreferences& p) {
            p.units_ = 0;
            p.relativeHumidity_ = 50;
            p.temperature_.SetValue(68);
            p.subsourceHeight_.SetValue(11.48f);
            p.distanceLimit_.SetValue(492.13f);
        });
        Doc()->units = 0;
        listener_ = new Listener(*Doc());  // the run's, as every view
        boxes_->Clear();
    }
    template <class F>
    void Change(F change) {
        PtHolder<FPreferences> p(Doc()->GetPreferences());
        change(*p);
        EXPECT_EQ(p->Store(), PtOK);
    }
    PtHolder<FPreferences> Preferences() { return PtHolder<FPreferences>(Doc()->GetPreferences()); }
    template <class D>
    std::unique_ptr<D> Make() {
        auto dialog = std::make_unique<D>(nullptr, Doc());
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    // A line chosen as the user does, with the keys.
    static void Choose(TDialog& d, int id, int line) {
        auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
        ASSERT_NE(combo, nullptr) << id;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < line; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), line);
    }
    static std::string Label(TDialog& d, int id) {
        return qobject_cast<QLabel*>(d.GetDlgItem(id))->text().toStdString();
    }

    Listener* listener_ = nullptr;
};

TEST_F(Settings, OkAfterAUnitSwitchAnnouncesTheChangeAroundTheDocumentsUnitCopy) {
    auto dialog = Make<FGeneralPreferencesDialog>();
    EXPECT_EQ(Edit(*dialog, 208)->text(), "11.48");
    EXPECT_EQ(Label(*dialog, 211), "Subsource Height (ft):");
    Choose(*dialog, 210, 1);  // Metric: the fields converted at once, nothing stored
    EXPECT_EQ(Edit(*dialog, 208)->text(), "3.50");
    EXPECT_EQ(Edit(*dialog, 206)->text(), "20");
    EXPECT_EQ(Label(*dialog, 211), "Subsource Height (m):");
    EXPECT_EQ(Preferences()->units_, 0);
    EXPECT_TRUE(listener_->heard.empty());
    Type(*dialog, 208, "3.50");
    Type(*dialog, 205, "100");  // a relative humidity is at most 100 %
    Choose(*dialog, 204, 2);    // Ldn
    Change([](FPreferences& p) { p.resultsValid_ = kResultsAll; });
    dialog->CmOk();
    EXPECT_FALSE(dialog->IsWindow());
    const std::vector<std::pair<int, int16>> expected = {{52, 0}, {51, 1}, {50, 1}};
    EXPECT_EQ(listener_->heard, expected);
    EXPECT_EQ(Doc()->units, 1);
    PtHolder<FPreferences> p = Preferences();
    EXPECT_EQ(p->units_, 1);
    EXPECT_NEAR(p->subsourceHeight_.Value(), 11.48f, 0.01f);
    EXPECT_EQ(p->relativeHumidity_, 100);
    EXPECT_EQ(p->trafficEntryType_, kEntryLdn);
    EXPECT_EQ(p->temperature_.Value(), 68);
    EXPECT_TRUE(Doc()->IsDirty());
    // Humidity and traffic entry type are the calculation's: its results no longer hold.
    EXPECT_EQ(p->resultsValid_, kResultsNone);

    // Without a unit switch only 50; a distance limit leaves the results as they are.
    Change([](FPreferences& p) { p.resultsValid_ = kResultsAll; });
    listener_->heard.clear();
    auto again = Make<FGeneralPreferencesDialog>();
    EXPECT_EQ(Label(*again, 212), "Distance Limit (m):");
    Type(*again, 209, "100");
    again->CmOk();
    const std::vector<std::pair<int, int16>> only = {{50, 1}};
    EXPECT_EQ(listener_->heard, only);
    EXPECT_NEAR(Preferences()->distanceLimit_.Value(), 328.084f, 0.01f);
    EXPECT_EQ(Preferences()->resultsValid_, kResultsAll);

    // The settings were an edit of the run like any other: reverting the run drops them.
    ASSERT_TRUE(Doc()->Revert(false));
    EXPECT_EQ(Preferences()->relativeHumidity_, 50);
    EXPECT_EQ(Preferences()->trafficEntryType_, kEntryHourly);
    EXPECT_EQ(Doc()->units, Preferences()->units_);
}

TEST_F(Settings, CancelAfterSwitchingBackAndForthRestoresTheStoredValuesExactly) {
    auto dialog = Make<FGeneralPreferencesDialog>();
    Choose(*dialog, 210, 1);
    Type(*dialog, 209, "1");
    Choose(*dialog, 210, 0);
    EXPECT_EQ(Edit(*dialog, 208)->text(), "11.48");
    dialog->CmCancel();
    EXPECT_FALSE(dialog->IsWindow());
    PtHolder<FPreferences> p = Preferences();
    EXPECT_EQ(p->units_, 0);
    EXPECT_EQ(p->subsourceHeight_.Value(), 11.48f);
    EXPECT_EQ(p->distanceLimit_.Value(), 492.13f);
    EXPECT_EQ(p->temperature_.Value(), 68);
    EXPECT_EQ(Doc()->units, 0);
    EXPECT_TRUE(listener_->heard.empty());
}

// A refused field, or another dialog keeping its changes, stores and announces nothing.
TEST_F(Settings, NothingIsStoredOrAnnouncedWhileAFieldOrAnInputDialogRefuses) {
    auto dialog = Make<FGeneralPreferencesDialog>();
    Choose(*dialog, 210, 1);
    // A humidity above saturation, a negative one (its minus sign kept) and a negative
    // subsource height are refused with the field's range.
    const struct {
        int field;
        const char* typed;
        const char* report;
    } refused[] = {
        {205, "10000", "Relative Humidity (%): Value not in range 0 to 100"},
        {205, "150", "Relative Humidity (%): Value not in range 0 to 100"},
        {205, "-5", "Relative Humidity (%): Value not in range 0 to 100"},
        {208, "-3", "Subsource Height (m): Value not in range 0.000000 to 99999.000000"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        Type(*dialog, r.field, r.typed);
        EXPECT_EQ(Edit(*dialog, r.field)->text().toStdString(), r.typed);
        boxes_->Clear();
        dialog->CmOk();
        EXPECT_TRUE(dialog->IsWindow());
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes().back().text, r.report);
        EXPECT_TRUE(listener_->heard.empty());
        EXPECT_EQ(Doc()->units, 0);
        Type(*dialog, r.field, r.field == 205 ? "50" : "3.50");
    }

    // A tree zone dialog with an unapplied edit whose user cancels the question.
    Type(*dialog, 205, "60");
    auto* trees = Open<FTreeDialog>(kCmInputTreeZones);
    ASSERT_NE(trees, nullptr);
    TypeIntoField(trees, 201, "40");
    ASSERT_TRUE(trees->IsModified());
    boxes_->Clear();
    boxes_->QueueAnswer(IDCANCEL);
    dialog->CmOk();
    EXPECT_TRUE(dialog->IsWindow());
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes().back().text.find("You have un-Applied changes"), std::string::npos);
    EXPECT_TRUE(trees->IsModified());
    EXPECT_TRUE(listener_->heard.empty());
    EXPECT_EQ(Doc()->units, 0);
    dialog->CmCancel();
    EXPECT_EQ(Preferences()->units_, 0);
    EXPECT_EQ(Preferences()->relativeHumidity_, 50);
}

TEST_F(Settings, DefaultObjectsByNameWithProgramDefaultsLast) {
    PtHolder<FBarrier> wall(Doc()->GetFirstMember(Doc()->barrierSet.get()));
    PtHolder<FBuilding> houses(Doc()->GetFirstMember(Doc()->buildingSet.get()));
    ASSERT_TRUE(wall.get() && houses.get());
    wall->name_ = "Wall East";  // renamed after it became the template
    ASSERT_EQ(wall->Store(), PtOK);
    Change([&](FPreferences& p) {
        p.SetDefaultBarrier(wall.get());
        p.SetDefaultBuilding(houses.get());
    });
    auto dialog = Make<FInputDefaultsDialog>();
    TComboBox& barriers = dialog->GetCombo(FInputDefaultsDialog::kBarrier);
    EXPECT_EQ(barriers.GetText(), "Wall East");
    EXPECT_EQ(barriers.GetString(barriers.GetCount() - 1), "<program defaults>");
    EXPECT_EQ(dialog->GetCombo(FInputDefaultsDialog::kRoadway).GetText(), "<program defaults>");
    Save(dialog->GetHandle()->grab().toImage(), "default-input-objects.png");

    Choose(*dialog, 210, barriers.GetCount() - 1);
    houses->name_ = "Sheds";  // the name shown is no longer the run's
    ASSERT_EQ(houses->Store(), PtOK);
    Choose(*dialog, 209, 0);  // the sample's tree zone
    dialog->CmOk();
    EXPECT_FALSE(dialog->IsWindow());
    PtHolder<FPreferences> p = Preferences();
    EXPECT_EQ(p->GetDefaultBarrier(), nullptr);
    EXPECT_EQ(p->GetDefaultBuilding(), houses.get());
    ASSERT_NE(p->GetDefaultTreeZone(), nullptr);
    EXPECT_EQ(p->GetDefaultTreeZone()->name_.str(), "Wood");
}

TEST_F(Settings, IdentificationTextsKeepTheirLengthAndOnlyEditedOnesAreWritten) {
    const std::string longTitle(250, 't');
    Change([&](FPreferences& p) {
        p.runTitle_ = longTitle;
        p.organization_ = "Roads, Noise and Air";
        p.popupHelp_ = 1;
    });
    auto dialog = Make<FUserPreferencesDialog>();
    EXPECT_EQ(Edit(*dialog, 214)->text().toStdString(), longTitle);
    EXPECT_EQ(Edit(*dialog, 211)->text().toStdString(), "Roads, Noise and Air");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog->GetDlgItem(210))->isChecked());
    Type(*dialog, 213, "J. Analyst");
    QTest::mouseClick(qobject_cast<QCheckBox*>(dialog->GetDlgItem(210)), Qt::LeftButton);
    dialog->CmOk();
    PtHolder<FPreferences> p = Preferences();
    EXPECT_EQ(p->runTitle_.str(), longTitle);
    EXPECT_EQ(p->organization_.str(), "Roads, Noise and Air");
    EXPECT_EQ(p->analyst_.str(), "J. Analyst");
    EXPECT_EQ(p->popupHelp_, 0);
}

// The Setup commands open the dialogs modally on the run; they are worked while they run.
TEST_F(Settings, SetupCommandsOpenTheDialogsOnTheRun) {
    const auto whileOpen = [this](uint32 command, const char* picture,
                                  const std::function<void(QWidget*)>& work) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            seen = modal != nullptr;
            if (!modal) return;
            work(modal);
            Save(modal->grab().toImage(), picture);
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if (b->text() == "OK") {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            modal->close();
        });
        EXPECT_TRUE(app_->RouteCommand(command));
        EXPECT_TRUE(seen) << command;
    };
    whileOpen(kCmGeneralSetup, "general-settings.png", [](QWidget* modal) {
        for (QComboBox* combo : modal->findChildren<QComboBox*>())
            if (combo->count() == 2) {  // the units
                combo->setFocus();
                QTest::keyClick(combo, Qt::Key_Down);
            }
        for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
            if (edit->text() == "3.50") {
                edit->selectAll();
                QTest::keyClicks(edit, "4.00");
            }
    });
    EXPECT_EQ(Doc()->units, 1);
    EXPECT_NEAR(Preferences()->subsourceHeight_.Value(), 13.12f, 0.01f);
    whileOpen(kCmObjectDefaults, "default-input-objects-command.png", [](QWidget*) {});
    whileOpen(kCmRunIdentification, "run-identification.png", [](QWidget* modal) {
        const auto edits = modal->findChildren<QLineEdit*>();
        if (!edits.empty()) QTest::keyClicks(edits.front(), "Main Street widening");
    });
    EXPECT_FALSE(Preferences()->runTitle_.IsEmpty());
}

}  // namespace
}  // namespace vek::test
