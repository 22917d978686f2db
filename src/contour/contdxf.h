// contdxf.h — a contour set: the entities of one layer of a drawing (contour
// lines with their vertices, labels and grid points) saved as a small DXF
// file of one ENTITIES section.
#pragma once
#include <string>

#include "kxcad/kxentity.h"

namespace vek {

constexpr const char* kContourLayer = "Contr DXF";

// Writes the POLYLINE, TEXT and POINT entities of the layer, in list order,
// with numbers that read back to the same double. The file is made whole
// beside its final name and then put in its place, so a failure leaves an
// older file as it was. False when it could not be written; writeError, when given, then
// names the cause ("No space left on device").
bool WriteContourDXF(const KX_DATA_AREA* data, const char* layer, const std::string& fileName,
                     std::string* writeError = nullptr);

}  // namespace vek
