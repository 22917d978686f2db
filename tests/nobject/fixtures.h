// fixtures.h — a scratch run with the object model's classes and its preferences.
#pragma once
#include <gtest/gtest.h>

#include "nobject/classlist.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/db/ptbase.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek::test {

// Gives each test a fresh run in its own directory, opened and holding one stored preferences
// object. A derived SetUp() has to call this one first, because Make() and Count() need the open
// run.
class NobjectRun : public ::testing::Test {
protected:
    void SetUp() override {
        LoadApplicationResources();
        ASSERT_EQ(PtBase::GetDictionary("LOCAL", "VEKDICT", dict_), PtOK);
        ASSERT_EQ(db_.Connect(), PtOK);
        ASSERT_EQ(db_.Create(dict_, runDir(), 1, NobjectClassList()), PtOK)
            << db_.LastErrorDetail();
        ASSERT_EQ(db_.Open(runDir(), 2, dict_, NobjectClassList()), PtOK) << db_.LastErrorDetail();
        prefs_ = new FPreferences();
        ASSERT_EQ(prefs_->Assign(&db_), PtOK);
        ASSERT_EQ(prefs_->Store(), PtOK);
    }
    void TearDown() override {
        // googletest calls TearDown() even after a fatal failure in SetUp(), hence the two checks.
        // The preferences go before their run, and the run before the dictionary it was opened
        // with.
        if (prefs_) prefs_->Release();
        if (db_.GetState() == PtBase::kOpen) db_.Close();
        PtBase::ReleaseDictionary(dict_);
    }
    std::string runDir() const { return (dir_.path() / "run").string(); }

    // Closes and reopens the run; the preferences are loaded again.
    void Reopen() {
        const PtObjectId id = prefs_->GetId();
        prefs_->Release();
        // Cleared so that TearDown() does not release it a second time if the reopening fails.
        prefs_ = nullptr;
        db_.Close();
        ASSERT_EQ(db_.Open(runDir(), 2, dict_, NobjectClassList()), PtOK);
        PtObject* o = nullptr;
        ASSERT_EQ(db_.Load(id, o), PtOK);
        prefs_ = dynamic_cast<FPreferences*>(o);
        ASSERT_NE(prefs_, nullptr);
    }

    // A new object of the run (held by the caller).
    template <class T, class... Args>
    T* Make(Args&&... args) {
        T* o = new T(std::forward<Args>(args)...);
        EXPECT_EQ(o->Assign(&db_), PtOK);
        return o;
    }

    long Count(const PtClassInfo& cls) {
        long n = -1;
        EXPECT_EQ(db_.Count(cls, n), PtOK);
        return n;
    }

    // Declared before db_, so it is destroyed after it and the directory outlives the run's
    // object.
    TempDir dir_;
    PtDictionary* dict_ = nullptr;
    PtBase db_;
    FPreferences* prefs_ = nullptr;
    ScopedScriptedMessageBoxes boxes_;
};

}  // namespace vek::test
