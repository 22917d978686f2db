// checkfixture.h — a scratch run seen through FRun, fake list views and a
// scripted progress dialog, the check's string-table texts, and builders of
// the objects the input check examines.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "calcfixture.h"
#include "calcsnd/calcdebg.h"
#include "calcsnd/inputchk.h"
#include "nobject/frun.h"
#include "nobject/trafic.h"
#include "resources/resource.h"
#include "platform/core/progress.h"

namespace vek::test {

// Keeps what the check writes in memory. Clear drops the lines but leaves the caption as it was.
struct FakeListView : FListLines {
    std::string caption;
    std::vector<std::string> lines;
    void Clear() override { lines.clear(); }
    void AppendLine(const std::string& text) override { lines.push_back(text); }
    void SetCaption(const std::string& text) override { caption = text; }
};

// The run as the check sees it, over the fixture's database.
class FakeRun : public FRun {
public:
    explicit FakeRun(PtBase* db) : db_(db) {}
    PtBase* GetDatabase() const override { return db_; }
    FPreferences* LoadPreferences() override { return nullptr; }
    FEmission* GetEmission() override {
        // The caller receives a reference of its own to release. Without this Hold, that release
        // would use up the one the fixture keeps.
        if (emission) emission->Hold();
        return emission;
    }
    int16 GetUnits() const override { return units; }
    const std::string& GetRunTitle() const override { return title_; }
    bool SuspendTransaction(uint32 applyPrompt, uint32 savePrompt, unsigned) override {
        // Only the prompts of the latest call are kept, while suspends also counts calls refused
        // because allow is false.
        prompts = {applyPrompt, savePrompt};
        ++suspends;
        return allow;
    }
    void ResumeTransaction() override { ++resumes; }
    void NotifyRunViews(int) override {}

    FEmission* emission = nullptr;  // held by the fixture
    int16 units = kEnglishUnits;
    bool allow = true;
    int suspends = 0, resumes = 0;
    std::vector<uint32> prompts;

private:
    PtBase* db_;
    std::string title_ = "run";
};

// Records what the check asks of its dialog; answers Cancel from a given poll on.
class ScriptedProgress : public FProgressDialog {
public:
    // Kept outside the dialog, because whoever opens the dialog owns it and may destroy it before
    // the test reads the record.
    struct Log {
        std::string caption;
        std::vector<uint32> phaseTexts;
        std::vector<std::pair<int16, int16>> ranges;
        int polls = 0;
        int cancelAtPoll = 0;  // 0: never
        // Stays -1 until the first SetPosition or StepAndPoll.
        int16 lastPosition = -1;
        bool cancelEnabled = false;
    };
    explicit ScriptedProgress(Log& log) : log_(log) {}
    void SetLine1Text(const std::string&) override {}
    void SetLine2Text(const std::string&) override {}
    void LoadLine1Text(uint32 id) override { log_.phaseTexts.push_back(id); }
    void LoadLine2Text(uint32) override {}
    void ClearLine1() override {}
    void ClearLine2() override {}
    void SetRange(int16 lo, int16 hi) override { log_.ranges.emplace_back(lo, hi); }
    void SetPosition(int16 p) override { log_.lastPosition = p; }
    void EnableOk(bool) override {}
    void EnableCancel(bool on) override { log_.cancelEnabled = on; }
    void Show() override {}
    // Positions that are multiples of every count as polls, unless the call is only a refresh.
    // With every = 10 and cancelAtPoll = 2, position 0 is poll 1 and position 10 is poll 2, which
    // cancels. Steps between polls still return running, but GetResult and later polls keep
    // returning Cancel. every must not be 0, since it divides.
    int16 StepAndPoll(int16 position, int16 every, bool refreshOnly) override {
        log_.lastPosition = position;
        if (position % every != 0 || refreshOnly) return kProgressRunning;
        // The count is raised before the comparison, so the first poll is number 1 and a
        // cancelAtPoll of 0 never matches.
        if (++log_.polls == log_.cancelAtPoll) result_ = kProgressCancel;
        return result_;
    }
    int16 GetResult() const override { return result_; }

private:
    Log& log_;
    int16 result_ = kProgressRunning;
};

// While it lives, every list view and progress dialog a check opens is a fake
// that the test reads.
class CheckWindows {
public:
    CheckWindows() {
        // The check gets a plain pointer while views keeps ownership, so the lines can still be
        // read after the check returns. Growing the vector moves only the owning pointers, never
        // the views themselves.
        oldMaker_ = SetListViewMaker([this](FRun*) {
            views.push_back(std::make_unique<FakeListView>());
            return views.back().get();
        });
        ProgressDialogFactory factory;
        factory.plain = [this](TWindow*, int16, int16, const std::string& caption) {
            progress.caption = caption;
            ++dialogs;
            // Successive dialogs share one log, so polls and cancelAtPoll count on from one dialog
            // to the next until the log is reset.
            return std::make_unique<ScriptedProgress>(progress);
        };
        oldFactory_ = SetProgressDialogFactory(std::move(factory));
    }
    ~CheckWindows() {
        // The installed makers capture this object, so the previous ones must be back in place
        // before it is gone.
        SetListViewMaker(std::move(oldMaker_));
        SetProgressDialogFactory(std::move(oldFactory_));
    }
    // A copy would put the old makers back a second time, and the installed ones would still point
    // at the original.
    CheckWindows(const CheckWindows&) = delete;
    CheckWindows& operator=(const CheckWindows&) = delete;

    // The lines of the list view opened last.
    std::vector<std::string> LastLines() const {
        return views.empty() ? std::vector<std::string>{} : views.back()->lines;
    }

    std::vector<std::unique_ptr<FakeListView>> views;
    ScriptedProgress::Log progress;
    int dialogs = 0;

private:
    FListViewMaker oldMaker_;
    ProgressDialogFactory oldFactory_;
};

struct XYZ {
    double x, y, z = 0;
};

// Runs the input check on a scratch database. A test fills the run with the builders, calls
// RunCheck or Messages and compares the lines; table tests call Fresh between cases.
class InputCheckTest : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        LoadApplicationResources();
    }
    void TearDown() override { CalcRunTest::TearDown(); }

    // An empty run again, for the next case of a table.
    void Fresh() {
        // Objects kept from the last case are let go while their database is still open; it is
        // closed and deleted further down.
        kept_.clear();
        views_.clear();
        lines_.clear();
        // This also clears cancelAtPoll, so a case that wants a cancel must set it after Fresh.
        progress_ = {};
        dialogs_ = 0;
        run_.emission = nullptr;
        run_.units = kEnglishUnits;
        db_.Close();
        const std::string run = (dir_.path() / "run").string();
        std::filesystem::remove_all(run);
        // A failed ASSERT leaves only Fresh, not the test that called it.
        ASSERT_EQ(db_.Create(dict_, run, 1, CalculatedRunClasses()), PtOK) << db_.LastErrorDetail();
        ASSERT_EQ(db_.Open(run, 2, dict_, CalculatedRunClasses()), PtOK) << db_.LastErrorDetail();
    }

    // Runs the check; the lines of its list view land in lines_.
    int16 RunCheck() {
        const int16 result = CheckInput(nullptr, &run_);
        // If this check opened no list view, these are the lines of the last view opened since
        // Fresh, or none.
        lines_ = windows_.LastLines();
        return result;
    }
    // The message lines, without the closing line(s).
    std::vector<std::string> Messages() {
        // Runs the check itself, so RunCheck need not be called first. The last line is dropped
        // whatever it says, then the termination notice if it comes next: "A", "B", notice,
        // closing line gives "A", "B". lines_ keeps them all.
        RunCheck();
        std::vector<std::string> m = lines_;
        if (!m.empty()) m.pop_back();
        if (!m.empty() && m.back() == "Too many errors found, check terminated") m.pop_back();
        return m;
    }

public:  // the builders, also for the cases of a table
    // Points named p1, p2 ... in order.
    template <class P>
    P* NewPoint(const XYZ& at, int index) {
        auto* p = new P;
        Place(*p, at.x, at.y, at.z);
        // Numbers start at 1, so index 0 becomes number 1 and, for named points, "p1".
        p->number_ = static_cast<int16>(index + 1);
        // Decided at compile time, so point types without a name_ can use this template too.
        if constexpr (std::is_base_of_v<FNamedPoint, P>) p->name_ = "p" + std::to_string(index + 1);
        return p;
    }
    template <class T, class P>
    T* Line(T* object, const char* name, const std::vector<XYZ>& points,
            std::vector<P*>* made = nullptr) {
        object->name_ = name;
        for (std::size_t i = 0; i < points.size(); ++i) {
            P* p = Stored(NewPoint<P>(points[i], static_cast<int>(i)));
            // EXPECT, because ASSERT does not compile in a function that returns a value.
            EXPECT_EQ(object->points_.Append(p), PtOK);
            if (made) made->push_back(p);
        }
        // The object is stored last, once its name and points are set. Builders therefore set
        // width, height or type before calling Line.
        return Stored(object);
    }

    FReceiver* Receiver(const char* name, XYZ at, double height = 5) {
        auto* r = new FReceiver;
        r->height_.SetValue(static_cast<float>(height));
        return Line<FReceiver, FNamedPoint>(r, name, {at});
    }
    FRoadway* Roadway(const char* name, const std::vector<XYZ>& points, double width = 12,
                      std::vector<FRoadPoint*>* made = nullptr) {
        auto* r = new FRoadway;
        r->width_.SetValue(static_cast<float>(width));
        return Line<FRoadway, FRoadPoint>(r, name, points, made);
    }
    // Points at the given height above their z, no perturbation steps.
    FBarrier* Barrier(const char* name, int16 type, const std::vector<XYZ>& points,
                      double height = 10, std::vector<FBarrierPoint*>* made = nullptr) {
        auto* b = new FBarrier;
        b->barrierType_ = type;
        std::vector<FBarrierPoint*> local;
        Line<FBarrier, FBarrierPoint>(b, name, points, &local);
        for (FBarrierPoint* p : local) {
            p->height_.SetValue(static_cast<float>(height));
            // Line has already stored the points, so the height set here needs a second store.
            EXPECT_EQ(p->Store(), PtOK);
        }
        // Replaces the contents of made, whereas Line adds to the end of it.
        if (made) *made = local;
        return b;
    }
    FElevationLine* Terrain(const char* name, const std::vector<XYZ>& points) {
        return Line<FElevationLine, FNamedPoint>(new FElevationLine, name, points);
    }
    FBuilding* Building(const char* name, const std::vector<XYZ>& points) {
        return Line<FBuilding, FNamedPoint>(new FBuilding, name, points);
    }
    FGroundZone* GroundZone(const char* name, const std::vector<XYZ>& points) {
        return Line<FGroundZone, FNamedPoint>(new FGroundZone, name, points);
    }
    FTreeZone* TreeZone(const char* name, const std::vector<XYZ>& points) {
        return Line<FTreeZone, FNamedPoint>(new FTreeZone, name, points);
    }

    // A stored traffic choice with the flows, referenced by the road point.
    void GiveTraffic(FRoadPoint* point, const std::vector<FVehicleFlowStruct>& flows) {
        auto* choice = new FTrafficChoice;
        for (const FVehicleFlowStruct& f : flows) {
            // Each flow is copied, so callers may pass a temporary list. Storing runs from the
            // inside out: flows, then the choice that lists them, then the point that refers to
            // it.
            auto* copy = Stored(new FVehicleFlowStruct(f));
            EXPECT_EQ(choice->flows_.Append(copy), PtOK);
        }
        Stored(choice);
        point->traffic_ = choice;
        EXPECT_EQ(point->Store(), PtOK);
    }
    static FVehicleFlowStruct Hourly(int16 type, int32 volume, float speed) {
        // Sets only the hourly values; percentages and the other speeds stay as the constructor
        // leaves them.
        FVehicleFlowStruct f(type);
        f.hourlyVolume_ = volume;
        f.hourlySpeed_.SetValue(speed);
        return f;
    }

protected:
    FakeRun run_{&db_};
    // As a member it installs the fakes before SetUp and removes them after TearDown.
    CheckWindows windows_;
    // These references are shorthand for members of windows_, so resetting them in Fresh resets
    // what the fakes write to.
    ScriptedProgress::Log& progress_ = windows_.progress;
    int& dialogs_ = windows_.dialogs;
    std::vector<std::unique_ptr<FakeListView>>& views_ = windows_.views;
    std::vector<std::string> lines_;
};

}  // namespace vek::test
