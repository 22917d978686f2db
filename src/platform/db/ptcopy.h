// ptcopy.h — a consistent copy of a run into another directory, for "Save Run
// As". The copy reads only committed data, so the source run may stay open.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/types.h"

namespace vek {

// Copies "objects.dat" (through the database's backup, never byte by byte
// from under a writer) and "objects.idx" from one run directory to another.
// The target must hold no run. On failure nothing is left in the target.
int16 PtCopyRun(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* detail = nullptr);

}  // namespace vek
