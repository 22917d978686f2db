// precvdlg.h — the input dialog of a parallel-barrier design's analysis
// locations: the name, the place of its one point in the cross section (Horiz,
// Z) and the notes of each location; the sequence number is shown, not entered.
#pragma once
#include <memory>

#include "parallel/pmembdlg.h"

namespace vek {

class FParallelReceiverDialog : public FParallelMemberDialog<TLReceiver> {
public:
    // Bound to the design that ShowParallelReceiverDialog hands over (none outside it).
    explicit FParallelReceiverDialog(FZORDocument& document, TWindow* parent = nullptr);

    static const char* StaticName() { return "Parallel Analysis Location Input"; }
    const char* GetBaseName() const override { return StaticName(); }
    PtOnDemandLSet<TLReceiver>& MemberList(TLDesign& design) override { return design.receivers_; }
    TLReceiver* NewMember(FPreferences& preferences, TLDesign& design) override {
        return preferences.NewTLReceiver(&design, nullptr);
    }
    const char* GetModule() const override { return "PRECVDLG"; }

    int16 GetObjectType() override { return 10; }
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;

    TLReceiver* GetLocation() const { return GetMember(); }
};

using FParallelReceiverTabDialog = FParallelMemberTabDialog<TLReceiver, FParallelReceiverDialog>;
using FParallelReceiverGeometricsDialog =
    FParallelMemberPointPage<TLReceiver, FParallelReceiverDialog>;
using FParallelReceiverNotesDialog = FParallelMemberNotesPage<TLReceiver, FParallelReceiverDialog>;

// The run's location dialog bound to the design, brought to the front, or a new one bound to
// it; null when none could be made.
FParallelReceiverDialog* ShowParallelReceiverDialog(FZORDocument& document, TLDesign* design);

// The document templates of the member dialogs, for the run manager.
void RegisterParallelDialogTemplates(TDocManager& manager);

}  // namespace vek
