// fkxdatap.h — the drawing data of a parallel-barrier view: the entities of
// one design's analysis locations, cross sections and roadways instead of the
// whole run's, kept in step as they are created, changed and deleted, and the
// design's member lists kept with them.
#pragma once
#include "scrnenty/fkxdata.h"

namespace vek {

class TLDesign;

class FKXDataParallelDesign : public FKXData {
public:
    // Holds the design (none: an empty drawing) for its lifetime.
    FKXDataParallelDesign(FZORDocument* document, TWindow* owner, TLDesign* design,
                          FEntityView* view = nullptr);

    // The entities of the whole design; an empty drawing spans 0..640 by 0..480, and one
    // without width or height gets 10 of them.
    void BuildAll(FKXPoint& min, FKXPoint& max) override;
    using FKXData::BuildAll;
    // KX_ADD, KX_MODIFY and KX_DELETE of one member of the design; an added member joins
    // the design's list of its kind, a deleted one leaves it.
    void UpdateObject(FPolylineObject* object, int16 uflag, int16 onlyIfAbsent,
                      int16 draw) override;

    TLDesign* GetDesign() const { return design_.get(); }

private:
    // The design's list that holds members of the object's kind, or null.
    PtListBase* ListOf(FPolylineObject* object);

    PtHolder<TLDesign> design_;
};

}  // namespace vek
