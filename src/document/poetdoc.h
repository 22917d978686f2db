// poetdoc.h — a document bound to one run database, and the document manager
// that chooses run directories, saves before discarding, copies a run for
// "Save Run As" and watches the free space of the run's drive.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/ptbase.h"
#include "platform/docview/docview.h"

namespace vek {

class FPoetDocManager;

class FPoetDocument : public TDocument {
public:
    explicit FPoetDocument(TDocument* parent = nullptr, const char* serverName = nullptr);
    ~FPoetDocument() override;

    bool Open(int mode, const char* path = nullptr) override;
    bool Close() override;
    bool IsOpen() override { return database_->GetState() == PtBase::kOpen; }
    // The changed flag or a changed child document; views are not asked.
    bool IsDirty() override;
    bool CanClose() override;
    bool InitNewDoc() override;

    // The master class dictionary named in "vek.ini" (the caller releases it), or null.
    PtDictionary* GetMasterDictionary();
    PtBase* GetDatabase() const { return database_.get(); }
    const char* GetServerName() const { return serverName_; }

protected:
    // The program's persistent classes: the manager's, else none.
    const PtClassList& ClassList() const;

private:
    char serverName_[100];
    std::unique_ptr<PtBase> database_;
};

class FPoetDocManager : public TDocManager {
public:
    static constexpr uint32 kDefaultSavePrompt = 32508;
    static constexpr int16 kDefaultSaveButtons = 3;  // Yes, No, Cancel
    static constexpr std::uint64_t kDiskSpaceThreshold = 10240000;
    static constexpr uint32 kDiskSpaceInterval = 60000;

    explicit FPoetDocManager(const PtClassList& classes);
    ~FPoetDocManager() override;

    const PtClassList& GetClassList() const { return *classes_; }

    bool FlushDoc(TDocument& doc) override;
    void CmFileOpen() override;
    void CmFileNew() override;
    void CmFileSave() override;
    void CmFileSaveAs() override;
    int SelectDocPath(TDocTemplate** templates, int count, char* path, int length, long flags,
                      bool save) override;
    // Always the "Plan View" template, without asking.
    int SelectViewType(TDocTemplate** templates, int count) override;
    // File Save is possible only with a current, changed run.
    bool CanSave() const;

    // The question asked before a changed run is saved, and its buttons.
    void SetSavePrompt(uint32 prompt, int16 buttons) {
        savePrompt_ = prompt;
        saveButtons_ = buttons;
    }

    // The free-disk-space check: warns below the threshold and runs again a minute later.
    void EvTimer(uint16 timerId);
    void StartDiskSpaceCheck();
    uint16 GetDiskSpaceTimer() const { return diskSpaceTimer_; }
    // Free bytes where the run lives; replaceable for tests.
    virtual std::uint64_t FreeBytes(const std::string& directory);

private:
    const PtClassList* classes_;
    uint16 diskSpaceTimer_ = 0;
    uint32 savePrompt_ = kDefaultSavePrompt;
    int16 saveButtons_ = kDefaultSaveButtons;
};

}  // namespace vek
