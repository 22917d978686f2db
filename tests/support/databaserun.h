// databaserun.h — a run over a database alone, for tests and benchmarks below
// the document: the long-operation guard commits and leaves the standing
// transaction, as the document does when the user saves, and the notifications
// it would send to the run's views are recorded.
#pragma once
#include <string>
#include <vector>

#include "examples/samplerun.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/db/ptbase.h"

namespace vek {

class FDatabaseRun : public FRun {
public:
    explicit FDatabaseRun(PtBase* db, std::string title = "run")
        : db_(db), title_(std::move(title)) {}
    PtBase* GetDatabase() const override { return db_; }
    FPreferences* LoadPreferences() override {
        FPreferences* preferences = FirstRunPreferences(db_);
        if (preferences) units_ = preferences->units_;
        return preferences;
    }
    FEmission* GetEmission() override { return FirstRunEmission(db_); }
    int16 GetUnits() const override { return units_; }
    const std::string& GetRunTitle() const override { return title_; }
    bool SuspendTransaction(uint32, uint32, unsigned) override {
        if (++nesting_ == 1)
            while (db_->GetTransactionDepth() > 0)
                if (db_->CommitTransaction() != PtOK) return false;
        return true;
    }
    void ResumeTransaction() override {
        if (nesting_ == 1) db_->BeginTransaction();
        if (nesting_ > 0) --nesting_;
    }
    void NotifyRunViews(int code) override { notifications.push_back(code); }

    std::vector<int> notifications;

private:
    PtBase* db_;
    std::string title_;
    int16 units_ = 0;
    int16 nesting_ = 0;
};

}  // namespace vek
