// studyrun.h — a described study written as a run database under the
// temporary directory, with settings of its own, for the benchmarks that open
// a run as the program does.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/programclasses.h"
#include "document/zordoc.h"
#include "examples/samplerun.h"
#include "platform/db/ptstatus.h"

namespace vek {

// Stands in for the plan view, so that a document opens without a window.
class PlanViewStandIn : public TView {
public:
    explicit PlanViewStandIn(FZORDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Plan View"; }
};

// A fresh directory <tmp>/<name> with a settings directory in use ("windows", with the
// master dictionary named); answers the path the run goes to.
inline std::string PrepareBenchDirectory(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    fs::create_directories(root / "windows");
    std::ofstream(root / "windows" / "vek.ini") << "[VEK]\nMasterDictionary=VEKDICT\n";
    ::setenv("VEK_WINDOWS_DIR", (root / "windows").c_str(), 1);
    return (root / "run").string();
}

// The study written as a run at the path.
inline bool WriteStudyRun(const std::string& path, const SampleStudy& study) {
    PtBase db;
    PtDictionary* dictionary = nullptr;
    PtBase::GetDictionary("LOCAL", "VEKDICT", dictionary);
    db.Connect();
    if (db.Create(dictionary, path, 1, ProgramClassList()) != PtOK ||
        db.Open(path, 2, dictionary, ProgramClassList()) != PtOK) {
        PtBase::ReleaseDictionary(dictionary);
        return false;
    }
    db.BeginTransaction();
    const int16 st = BuildSampleRun(&db, study);
    db.CommitTransaction();
    db.Close();
    PtBase::ReleaseDictionary(dictionary);
    return st == PtOK;
}

// A document manager knowing the stand-in plan view, made into the pointer, and the run at the
// path opened through it; null when the run does not open.
inline FZORDocument* OpenStudyDocument(std::unique_ptr<FPoetDocManager>& manager,
                                       const std::string& path) {
    manager = std::make_unique<FPoetDocManager>(ProgramClassList());
    manager->AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, PlanViewStandIn>>(
        "Plan View", "", "", "", 0));
    return dynamic_cast<FZORDocument*>(
        manager->CreateDoc(manager->Templates().front().get(), path.c_str(), nullptr, 0));
}

struct OpenedStudyRun {
    std::unique_ptr<FPoetDocManager> manager;
    FZORDocument* doc = nullptr;

    bool Open(const std::string& path) { return (doc = OpenStudyDocument(manager, path)); }
};

}  // namespace vek
