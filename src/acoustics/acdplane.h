// acdplane.h — the propagation planes of a calculation triangle: each owns the
// vertical geometry of one leg, finds the diffracting points over its profile
// (the HPPs, and the NHPP that shields only the low bands), keeps the barriers
// that matter, chooses the barriers to perturb, and calculates its matrix of
// energy ratios per source height and band; the triangle averages two planes.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "acoustics/acbands.h"
#include "acoustics/intrview.h"
#include "acoustics/planecache.h"
#include "acoustics/ppressur.h"
#include "acoustics/vertgeom.h"
#include "acoustics/vgpoint.h"
#include "platform/core/types.h"

namespace vek {

constexpr int kSourceHeights = 3;
using HAttenuationMatrix = float32[kSourceHeights][kNumBands];

// Plane statuses.
constexpr std::uint16_t kPlaneNotCalculated = 0x8000;
constexpr std::uint16_t kPlaneCalculated = 0;
constexpr std::uint16_t kPlaneUnusable = 0xD020;

// The cell value of a leg pair the engine cannot use.
constexpr float32 kUnusableAttenuation = 1.0e-10f;
// Every cell of a plane with a reflective barrier of no height.
constexpr float32 kZeroHeightReflectorAttenuation = 1.0e-15f;

// n(n-1)/2, the pairs of n points.
constexpr std::size_t PairCount(std::size_t n) { return n < 2 ? 0 : n * (n - 1) / 2; }

struct HPointPair {
    HVGGroundPoint* first = nullptr;
    HVGGroundPoint* second = nullptr;
};

class HAcousticPlane {
public:
    explicit HAcousticPlane(std::ostream* trace);
    HAcousticPlane(const HAcousticPlane&) = delete;
    HAcousticPlane& operator=(const HAcousticPlane&) = delete;
    ~HAcousticPlane();

    // Builds the vertical geometry from the leg (null: no leg). Answers 0.
    int16 BuildGeometry(HPackageView* leg);
    // Working list back to the master list, barrier heights re-read.
    int16 ResetWorkingList();
    int16 ClearGeometry();
    // The matrix once calculated, else null.
    const HAttenuationMatrix* GetAttenuations() const;
    // 0 for a usable profile, 0xD020 (or another code) for one that is not.
    std::uint16_t GetStatus();
    void FillAttenuations(float32 value);

    HVerticalGeometry& GetVerticalGeometry() { return *vg_; }
    HSimpleGroundPointList& GetPointList() { return *vg_->GetPointList(); }
    // The wave numbers and absorption the plane calculates with.
    void SetBandTables(const HBandTables& tables) { tables_ = tables; }
    const HBandTables& GetBandTables() const { return tables_; }

    // A calculation of a row with the critical band at 7 reads band 7 of that
    // row as the calculation before left it, so a result can depend on what
    // was calculated before. StartCarry sets band 7 of every row and marks the
    // rows unwritten; a later calculation that reads an unwritten row's value
    // is noted, so that work done apart can tell whether it depended on the
    // value it was started with.
    void StartCarry(const float32 (&band7)[kSourceHeights]);
    void CarriedBand7(float32 (&band7)[kSourceHeights]) const;
    // The rows (bit h) not written since StartCarry.
    std::uint8_t UnwrittenRows() const { return unwrittenRows_; }
    bool ReadCarried() const { return readCarried_; }

protected:
    // Row h is calculated: a value carried from before was read when the
    // critical band is 7; written tells whether band 7 was written.
    void NoteRowCalculated(int16 sourceHeight, bool readsBand7, bool written);

    std::ostream* trace_;
    std::unique_ptr<HVerticalGeometry> vg_;
    HAttenuationMatrix matrix_ = {};
    std::uint8_t unwrittenRows_ = 0;
    bool readCarried_ = false;
    std::uint16_t status_ = kPlaneNotCalculated;
    HBandTables tables_;
};

// Where a profile point acts: the source at the given sub-source, every other
// point at its first acoustic point.
HPoint AcousticPointOf(const HVGGroundPoint& point, int16 sourceHeight);

class HSimpleAcousticPlane : public HAcousticPlane {
public:
    explicit HSimpleAcousticPlane(std::ostream* trace);
    virtual ~HSimpleAcousticPlane() = default;

    // The corners of the taut line from the source over the profile to the
    // receiver, in profile order; marks them top-is-HPP.
    int16 FindHPPs(int16 sourceHeight);
    int16 MakeHPPPairs();
    // Finds the HPPs and selects the pair that attenuates most. Answers 1.
    int16 SelectHPPs(int16 sourceHeight);
    // Turns the barriers outside the selected pair into ground. Answers 1.
    virtual int16 KeepSelectedHPPs();

    int16 GetHPPCount() const { return hppCount_; }
    const std::vector<HVGGroundPoint*>& GetHPPs() const { return hpps_; }
    // Ended by a pair of two nulls.
    const std::vector<HPointPair>& GetHPPPairs() const { return pairs_; }
    int16 GetSelectedHPPPair() const { return selectedPair_; }
    const HPointPair& SelectedHPPPair() const;

protected:
    // Whether a point is a barrier, reflective barrier or berm without height.
    static bool IsZeroHeightObstacle(const HVGGroundPoint& p);
    // The source's tire point, the pair's tops and the receiver point at the
    // pair-ranking frequency; -1.0e30 without a source or receiver.
    float32 RankPair(const HVGGroundPoint* first, const HVGGroundPoint* second);
    // The HPPs outside the selected pair lose their mark.
    void ClearUnselectedHPPMarks();

    std::vector<HVGGroundPoint*> hpps_;
    std::vector<HPointPair> pairs_;
    int16 hppCount_ = 0;
    int16 selectedPair_ = 0;
};

class HSimpleNHPPAcousPlane : public HSimpleAcousticPlane {
public:
    explicit HSimpleNHPPAcousPlane(std::ostream* trace);

    // Readies the working list for one source height. Answers 1.
    int16 Prepare(int16 sourceHeight);
    int16 SelectHPPsAndNHPP(int16 sourceHeight);
    // 1 when it searched, 2 with nothing to search, 3 for path points that
    // do not fit the HPPs.
    int16 FindNHPP(int16 sourceHeight);
    void SetCriticalBand(float32 pathDifference);
    int16 KeepSelectedHPPs() override;
    // Row h of the matrix; false when the geometry is not valid.
    bool CalculateAttenuations(int16 sourceHeight);
    // The same, taking the row from the cache when a plane calculated before
    // had exactly this prepared profile, and keeping a calculated row there.
    // Without a cache, or with a trace stream, it calculates as always.
    bool CalculateAttenuations(int16 sourceHeight, HPlaneResultCache* cache);
    int16 RemoveZeroHeightObstacles();

    HVGGroundPoint* GetNHPP() const { return nhpp_; }
    int16 GetCriticalBand() const { return criticalBand_; }
    float32 GetCriticalFrequency() const { return criticalFrequency_; }
    // The path difference below which a point becomes the NHPP, metres: the
    // critical Fresnel number in force at the reference frequency.
    static float32 NHPPThreshold();

protected:
    void ResetNHPP();
    // The candidate with the least path difference between path points s and e
    // of the working list, or null.
    HVGGroundPoint* SearchNHPP(int s, int e, int16 sourceHeight, float32& difference) const;
    // One pass of the calculation over the bands first..last.
    void CalculatePass(int pass, int16 sourceHeight, int16 first, int16 last, int n);
    // Everything the calculation of row h reads from the prepared profile and
    // from the plane, as bytes; false when the profile holds what a key does
    // not describe (a berm, a regression line left on a point).
    bool ResultKey(int16 sourceHeight, std::string& key) const;
    // Whether no point of the profile carries a regression line.
    bool NoRegressionLines() const;
    // What a calculation of row h leaves behind, from the kept result.
    void TakeResult(int16 sourceHeight, const HPlaneResult& result);

    HVGGroundPoint* nhpp_ = nullptr;
    int16 criticalBand_ = 23;
    float32 criticalFrequency_ = 10000.0f;
};

class HSimpleAcousticDesignPlane : public HSimpleNHPPAcousPlane {
public:
    explicit HSimpleAcousticDesignPlane(std::ostream* trace);

    int16 CollectPerturbableBarriers();
    int16 MakePerturbablePairs();
    // 0 when the geometry is not valid, else 1.
    int16 SelectPerturbablePair();
    int16 GetSelectedPair() const { return selectedPerturbable_; }
    void SetSelectedPair(int16 index) { selectedPerturbable_ = index; }
    HVGGroundPoint* GetPairFirst() const;
    HVGGroundPoint* GetPairSecond() const;
    // Takes the perturbable barriers outside the selected pair out of the
    // profile for good (until the next legs). Answers 1.
    int16 DropUnselectedPerturbables();
    // The triangle's hook between the two planes' calculations.
    int16 BetweenPlanes() { return 1; }

    int16 GetPerturbableCount() const { return perturbableCount_; }
    const std::vector<HVGGroundPoint*>& GetPerturbables() const { return perturbables_; }
    // Ended by a pair of two nulls.
    const std::vector<HPointPair>& GetPerturbablePairs() const { return perturbablePairs_; }

private:
    // The selected pair, or the first when the index lies beyond the pairs
    // (an index taken over from the other plane); null without pairs.
    const HPointPair* SelectedPerturbablePair() const;

    std::vector<HVGGroundPoint*> perturbables_;
    std::vector<HPointPair> perturbablePairs_;
    int16 perturbableCount_ = 0;
    int16 selectedPerturbable_ = 0;
};

// Two design planes, right and left, and their average.
class HSimpleAcoustic3DDesignTriangle {
public:
    explicit HSimpleAcoustic3DDesignTriangle(std::ostream* trace);
    HSimpleAcoustic3DDesignTriangle(const HSimpleAcoustic3DDesignTriangle&) = delete;
    HSimpleAcoustic3DDesignTriangle& operator=(const HSimpleAcoustic3DDesignTriangle&) = delete;
    ~HSimpleAcoustic3DDesignTriangle();

    HSimpleAcousticDesignPlane& GetRightPlane() { return *right_; }
    HSimpleAcousticDesignPlane& GetLeftPlane() { return *left_; }
    const HAttenuationMatrix& GetAverage() const { return matrices_[2]; }
    HPlaneResultCache& GetPlaneResultCache() { return cache_; }

    // Band 7 of each row of both planes, carried from one calculation to the
    // next (see HAcousticPlane::StartCarry): what work started apart needs to
    // tell whether its results are those of one calculation after the other.
    struct Carry {
        float32 band7[2][kSourceHeights] = {};  // right plane, left plane
        std::uint8_t unwritten[2] = {};         // rows not written since StartCarry
        bool read = false;                      // a value from before the start was read
    };
    void StartCarry(const float32 (&band7)[2][kSourceHeights]);
    Carry GetCarry() const;

protected:
    void UseLegsStep(HPackageView* right, HPackageView* left);
    void ResetStep();
    // Every source height: both planes reset, prepared and calculated, then averaged.
    void CalcAttenuationsStep();
    int16 CheckStatusStep();
    void SelectPerturbablesStep();

    std::unique_ptr<HSimpleAcousticDesignPlane> right_;
    std::unique_ptr<HSimpleAcousticDesignPlane> left_;
    HAttenuationMatrix matrices_[3] = {};
    // Shared by both planes: the left ray of one leg pair is the right ray of the next.
    HPlaneResultCache cache_;
};

}  // namespace vek
