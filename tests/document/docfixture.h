// docfixture.h — a settings directory with "vek.ini", the document texts, scripted
// message boxes and a scripted user interface for the run-document tests.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>

#include "platform/core/messagebox.h"
#include "resources/resource.h"
#include "platform/core/uiservices.h"
#include "support/tempdir.h"

namespace vek::test {

// Answers directory choosers from a queue and keeps timers for the test to fire.
class ScriptedUi : public UiServices {
public:
    std::deque<std::string> directories;
    int choosers = 0;
    std::map<uint16, std::function<void(uint16)>> timers;
    std::map<uint16, uint32> intervals;
    int waitCursors = 0;
    int waitCursorsEnded = 0;
    int beeps = 0;
    void Beep() override { ++beeps; }

    // The front entry is used up by each call. With nothing queued the call returns false and
    // leaves directory as it was; a queued empty string also returns false, but empties directory
    // first.
    bool ChooseRunDirectory(TWindow*, bool, std::string& directory) override {
        ++choosers;
        if (directories.empty()) return false;
        directory = directories.front();
        directories.pop_front();
        return !directory.empty();
    }
    // Ids count up from 1, so 0 can stand for no timer. No time passes here: a callback runs when
    // a test calls Fire.
    uint16 SetTimer(uint32 ms, std::function<void(uint16)> callback) override {
        const uint16 id = nextId_++;
        timers[id] = std::move(callback);
        intervals[id] = ms;
        return id;
    }
    void KillTimer(uint16 id) override {
        timers.erase(id);
        intervals.erase(id);
    }
    void BeginWaitCursor() override { ++waitCursors; }
    void EndWaitCursor() override { ++waitCursorsEnded; }
    // Runs a copy of the callback, because the callback may kill its own timer, and erasing the
    // map entry would destroy the function while it runs. The timer stays set after firing, and an
    // id that was killed does nothing.
    void Fire(uint16 id) {
        auto it = timers.find(id);
        if (it != timers.end()) {
            auto callback = it->second;
            callback(id);
        }
    }

private:
    uint16 nextId_ = 1;
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(windows_.path() / "vek.ini") << "[VEK]\nMasterDictionary=VEKDICT\n"
                                                      "DiskSpaceCheck=NO\n";
        LoadApplicationResources();
        auto ui = std::make_unique<ScriptedUi>();
        // SetUiServices takes ownership, so ui_ only borrows the object and is valid until
        // TearDown puts the previous services back.
        ui_ = ui.get();
        previousUi_ = SetUiServices(std::move(ui));
    }
    void TearDown() override { SetUiServices(std::move(previousUi_)); }

    // Replaces the whole file, so entries that SetUp wrote and text leaves out are gone.
    void WriteIni(const std::string& text) { std::ofstream(windows_.path() / "vek.ini") << text; }
    std::string RunPath(const std::string& name) const { return (runs_.path() / name).string(); }

    ScopedWindowsDir windows_;
    TempDir runs_;
    ScopedScriptedMessageBoxes boxes_;
    ScriptedUi* ui_ = nullptr;
    std::unique_ptr<UiServices> previousUi_;
};

}  // namespace vek::test
