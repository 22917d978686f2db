// scratchrun.h — a run database in a scratch directory of its own for one
// benchmark, with the object model's and the calculation's classes; closed and
// removed when it goes.
#pragma once
#include <filesystem>
#include <string>

#include "calcsnd/classlist.h"
#include "nobject/classlist.h"
#include "platform/db/ptbase.h"

namespace vek {

class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(dir_);
        AddNobjectClasses(classes_);
        AddCalcsndClasses(classes_);
        PtBase::GetDictionary("LOCAL", "VEKDICT", dict_);
        db_.Connect();
        ok_ = db_.Create(dict_, dir_.string(), 1, classes_) == PtOK &&
              db_.Open(dir_.string(), 2, dict_, classes_) == PtOK;
    }
    ~ScratchDatabase() {
        if (db_.GetState() == PtBase::kOpen) db_.Close();
        PtBase::ReleaseDictionary(dict_);
        std::filesystem::remove_all(dir_);
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    bool ok() const { return ok_; }
    PtBase& db() { return db_; }
    PtBase* base() const { return const_cast<PtBase*>(&db_); }

private:
    std::filesystem::path dir_;
    PtClassList classes_;
    PtDictionary* dict_ = nullptr;
    PtBase db_;
    bool ok_ = false;
};

}  // namespace vek
