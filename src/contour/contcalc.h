// contcalc.h — a contour calculator: the value of one contour kind at one
// grid point (sound level, noise reduction or level difference).
#pragma once
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

class ContourCalculator {
public:
    virtual ~ContourCalculator() = default;

    // The value at a grid point (x, y on the ground at z): dB of the kind,
    // -10000 when the point's geometry gave no level.
    virtual float CalculateAt(double x, double y, double z, FProgressDialog* progress) = 0;
    virtual int16 GetKind() const = 0;
};

}  // namespace vek
