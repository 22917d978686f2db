// shellfixture.h — the application object with a fake run manager, a fake run
// and recording stand-ins for the views, dialogs, tables and calculations.
#pragma once
#include <gtest/gtest.h>

#include <QMenu>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gaugedlg.h"
#include "app/newprapp.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "tables/tbltpl.h"

namespace vek::test {

// A run without a database: the shell only passes it to the registered commands.
class FakeRun : public TDocument, public FRun {
public:
    FakeRun() { SetTitle("study"); }
    // There is no database behind this run, so code that a test drives with it has to work without
    // one.
    PtBase* GetDatabase() const override { return nullptr; }
    // The run's results flag, as its preferences hold it; none: the run has no preferences.
    FPreferences* LoadPreferences() override {
        // A new object is made on each call and no pointer to it is kept here, so it falls to the
        // caller to release it. Changing the returned preferences leaves the flag behind
        // resultsValid as it was.
        if (!resultsValid) return nullptr;
        auto* preferences = new FPreferences;
        preferences->resultsValid_ = *resultsValid;
        return preferences;
    }
    FEmission* GetEmission() override { return nullptr; }
    int16 GetUnits() const override { return 0; }
    const std::string& GetRunTitle() const override { return GetTitle(); }
    bool SuspendTransaction(uint32, uint32, unsigned) override { return true; }
    void ResumeTransaction() override {}
    void NotifyRunViews(int) override {}
    // Not owned. Null until OpenRun points it at FakeRunAccess::resultsValid; from then on a test
    // that changes that one field changes what both LoadPreferences and
    // FShellPreferences::GetResultsValid report.
    const int16* resultsValid = nullptr;
};

class FakeTemplate : public TDocTemplate {
public:
    FakeTemplate() : TDocTemplate("Plan View", "objects.dat", "", "", 0) {}
    TDocument* ConstructDoc(TDocument*) override { return new FakeRun; }
    TView* ConstructView(TDocument&) override { return nullptr; }
    bool IsMyKindOfDoc(TDocument& doc) override { return dynamic_cast<FakeRun*>(&doc) != nullptr; }
};

class FakeDocManager : public TDocManager {
public:
    FakeDocManager() { AddTemplate(std::make_unique<FakeTemplate>()); }
    // Records the request and opens nothing. A null path is stored as an empty string, so the two
    // cases look alike in created. Entries at the same index of created and createFlags come from
    // the same call.
    TDocument* CreateDoc(TDocTemplate*, const char* path, TDocument*, long flags) override {
        created.push_back(path ? path : "");
        createFlags.push_back(flags);
        return nullptr;
    }
    // The manager owns its runs, as it owns those it opens.
    void Adopt(TDocument* doc) { AddDocument(doc); }
    std::vector<std::string> created;
    std::vector<long> createFlags;
};

// A view whose window answers commands of its own.
class FakeView : public TView, public FViewFrameProperties {
public:
    explicit FakeView(TDocument& doc, uint16 icon = 1002) : TView(doc), icon_(icon) {}
    const char* GetViewName() override { return "Fake View"; }
    // The window is a member of the view, so the pointer is good only while the view lives and
    // must not be deleted by whoever receives it.
    TWindow* GetWindow() override { return &window; }
    uint16 GetIconId() const override { return icon_; }
    TWindow window;

private:
    uint16 icon_;
};

// One object of a run, reduced to what counting and re-numbering need.
struct FakeObject {
    std::string name;
    std::vector<int16> numbers;  // the points' numbers
    // Makes Walk::NextObject return -100 for this object instead of 0.
    bool failToLoad = false;
};

// The run's objects and preferences, as the shell sees them.
class FakeRunAccess : public FRunAccess {
public:
    std::map<FRunObjectKind, std::vector<FakeObject>> objects;
    int16 trafficEntryType = 0;
    int16 resultsValid = 0;
    int16 counters[kRunObjectKinds] = {};
    // Added to the sum of the counters, so a test can reach a total that the int16 counters alone
    // would not give: counters of 1 and 2 with 40000 here sum to 40003.
    int32 extraCounters = 0;
    bool preferencesFail = false;
    int stores = 0;
    // One entry per MarkChanged call, in call order: first the results argument, then the check
    // argument.
    std::vector<std::pair<bool, bool>> markChanged;

    // The document is ignored, so all runs share the same objects. Indexing the map adds an empty
    // list for a kind not yet set, which gives a count of 0.
    int32 CountObjects(TDocument&, FRunObjectKind kind) override {
        return static_cast<int32>(objects[kind].size());
    }
    std::unique_ptr<FShellPreferences> GetPreferences(TDocument&) override {
        if (preferencesFail) return nullptr;
        return std::make_unique<Prefs>(*this);
    }
    void MarkChanged(TDocument&, bool results, bool check) override {
        markChanged.push_back({results, check});
    }
    std::unique_ptr<FObjectPointWalk> WalkObjects(TDocument&, FRunObjectKind kind) override {
        return std::make_unique<Walk>(objects[kind]);
    }

private:
    // A view onto the FakeRunAccess rather than a copy: getters read its current fields and
    // SetPointCounter changes them at once, before any Store. A changed counter therefore doesn't
    // prove that the preferences were stored; check stores for that.
    class Prefs : public FShellPreferences {
    public:
        explicit Prefs(FakeRunAccess& a) : a_(a) {}
        int16 GetTrafficEntryType() const override { return a_.trafficEntryType; }
        int16 GetResultsValid() const override { return a_.resultsValid; }
        int16 GetPointCounter(FRunObjectKind k) const override {
            return a_.counters[static_cast<int>(k)];
        }
        void SetPointCounter(FRunObjectKind k, int16 v) override {
            a_.counters[static_cast<int>(k)] = v;
        }
        int32 SumOfPointCounters() const override {
            int32 sum = a_.extraCounters;
            for (int16 c : a_.counters) sum += c;
            return sum;
        }
        int16 Store() override {
            ++a_.stores;
            return 0;
        }

    private:
        FakeRunAccess& a_;
    };
    // A cursor that starts before the first object. NextObject must have found an object before
    // ObjectName or NextPoint is called, and NextPoint must have returned 0 before SetPointNumber,
    // because the indexes are used unchecked. For numbers {1, 2}, NextPoint returns 0, 0 and then
    // kEndOfSet.
    class Walk : public FObjectPointWalk {
    public:
        explicit Walk(std::vector<FakeObject>& objects) : objects_(objects) {}
        int16 NextObject() override {
            ++object_;
            // Without this the points of the next object would be taken up from where the last
            // object's ended.
            point_ = -1;
            if (object_ >= static_cast<int>(objects_.size())) return kEndOfSet;
            // The cursor has already moved on, so after a failed object its name can still be read
            // and the next call goes on to the following one.
            return objects_[object_].failToLoad ? int16{-100} : int16{0};
        }
        std::string ObjectName() const override { return objects_[object_].name; }
        int16 NextPoint() override {
            ++point_;
            return point_ < static_cast<int>(objects_[object_].numbers.size()) ? int16{0}
                                                                               : kEndOfSet;
        }
        int16 SetPointNumber(int16 n) override {
            // Writes through the reference into FakeRunAccess::objects, where a test reads the new
            // numbers after the walk.
            objects_[object_].numbers[point_] = n;
            return 0;
        }

    private:
        std::vector<FakeObject>& objects_;
        int object_ = -1;
        int point_ = -1;
    };
};

// The main window built as at start-up, with every stand-in installed.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        LoadApplicationResources();
        InstallGaugeDialogs();
        auto manager = std::make_unique<FakeDocManager>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty;
        // the same holds for runs below.
        docs = manager.get();
        app = std::make_unique<newproApp>(std::move(manager));
        auto access = std::make_unique<FakeRunAccess>();
        runs = access.get();
        app->SetRunAccess(std::move(access));
        // Needs app, whose command registry it fills, and comes before InitInstance so that the
        // commands are already registered when the shell starts.
        InstallTargets();
        app->InitInstance();
        app->frame->GetHandle()->resize(1024, 700);
        app->GetSplash()->CloseWindow(IDCANCEL);
    }
    void TearDown() override {
        // Destroys the application while the QApplication still exists. From here on docs, runs
        // and run must not be used.
        app.reset();
        SetProgressDialogFactory({});
        QApplication::processEvents();
    }

    // Every part the shell starts has registered its commands, each recording that it ran; the
    // results tables as the tables register them, with their enabler.
    void InstallTargets() {
        FCommandRegistry& commands = app->Commands();
        RegisterTableCommands(commands);
        // Builds a handler that adds one entry to each of the three vectors, so equal indexes
        // describe the same call. Only the pointer to the name is captured, so pass a string
        // literal.
        auto record = [this](const char* name) {
            return [this, name](TWindow* parent, FRun& run) {
                calls.push_back(name);
                parents.push_back(parent);
                runsSeen.push_back(&run);
            };
        };
        // These commands all record the same name, so calls shows that one of them ran but not
        // which; the roadway dialog and the calculation below have names of their own.
        for (uint32 id : {kCmNewPlanView,
                          kCmNewPerspectiveView,
                          kCmRunIdentification,
                          kCmGeneralSetup,
                          kCmObjectDefaults,
                          kCmUserVehicles,
                          kCmInputReceivers,
                          kCmInputBarriers,
                          kCmInputBuildingRows,
                          kCmInputTerrainLines,
                          kCmInputGroundZones,
                          kCmInputTreeZones,
                          kCmInputContourZones,
                          kCmInputTraffic,
                          kCmContourLevels,
                          kCmTableRoadways,
                          kCmTableReceivers,
                          kCmTableBarriers,
                          kCmTableBuildingRows,
                          kCmTableTerrainLines,
                          kCmTableGroundZones,
                          kCmTableTreeZones,
                          kCmTableContourZones,
                          kCmTableAdjustments,
                          kCmTableStructureBarriers,
                          kCmTableReflectorBarriers,
                          kCmTableBarrierDetails,
                          kCmTableBarrierSegments,
                          kCmTableVekTraffic,
                          kCmTableUserTraffic})
            commands.Register(id, record("target"));
        commands.Register(kCmInputRoadways, record("roadway dialog"));
        // The enabler reads calculationRefused each time it is asked, so a test can change the
        // flag after SetUp.
        commands.Register(kCmCalculateSoundLevels, record("calculate"),
                          [this](FRun&) { return !calculationRefused; });
        app->SetAcousticsEngineVersion("2.3");
    }

    // An open run with a receiver and a roadway.
    void OpenRun() {
        // The manager takes ownership through Adopt. The point counters are not set to match the
        // objects: they stay at 0 unless the test fills them.
        run = new FakeRun;
        run->resultsValid = &runs->resultsValid;
        docs->Adopt(run);
        docs->SetCurrentDoc(run);
        runs->objects[FRunObjectKind::Receiver] = {{"Receiver1", {1}}};
        runs->objects[FRunObjectKind::Roadway] = {{"Roadway1", {1, 2}}};
    }

    bool Enabled(uint32 id) { return app->IsCommandEnabled(id); }

    std::unique_ptr<newproApp> app;
    FakeDocManager* docs = nullptr;
    FakeRunAccess* runs = nullptr;
    FakeRun* run = nullptr;  // owned by the run manager
    bool calculationRefused = false;
    std::vector<std::string> calls;
    std::vector<TWindow*> parents;
    std::vector<FRun*> runsSeen;
    // Constructed before SetUp and destroyed after TearDown, so it is in place while the
    // application starts and closes too.
    ScopedScriptedMessageBoxes boxes;
};

}  // namespace vek::test
