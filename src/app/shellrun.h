// shellrun.h — what the shell asks of an open run for its own commands. The
// work of the other parts of the program (views, dialogs, tables,
// calculations) is reached through the commands they register
// (nobject/commands.h).
#pragma once
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace vek {

class TDocument;

// The kinds whose points are numbered, in the order of the point counters.
enum class FRunObjectKind : int {
    Receiver = 0,
    Barrier,
    Roadway,
    TreeZone,
    GroundZone,
    TerrainLine,
    BuildingRow,
    ContourZone,
};
constexpr int kRunObjectKinds = 8;

// The run's preferences, held until this object is destroyed.
class FShellPreferences {
public:
    virtual ~FShellPreferences() = default;
    virtual int16 GetTrafficEntryType() const = 0;
    virtual int16 GetResultsValid() const = 0;
    virtual int16 GetPointCounter(FRunObjectKind kind) const = 0;
    virtual void SetPointCounter(FRunObjectKind kind, int16 value) = 0;
    // All point-number counters added up: the kinds' and the parallel-barrier objects'.
    virtual int32 SumOfPointCounters() const = 0;
    virtual int16 Store() = 0;  // a database status
};

// The objects of one kind in the run's order, and the points of the current one.
class FObjectPointWalk {
public:
    virtual ~FObjectPointWalk() = default;
    // 0 on the next object (the first at the first call), kEndOfSet after the
    // last, else a database status. The previous object is released.
    virtual int16 NextObject() = 0;
    virtual std::string ObjectName() const = 0;
    // The same over the current object's points.
    virtual int16 NextPoint() = 0;
    // Gives the current point that number and stores it.
    virtual int16 SetPointNumber(int16 number) = 0;
};

class FRunAccess {
public:
    virtual ~FRunAccess() = default;
    virtual int32 CountObjects(TDocument& run, FRunObjectKind kind) = 0;
    // Null when they cannot be had (the error has been shown).
    virtual std::unique_ptr<FShellPreferences> GetPreferences(TDocument& run) = 0;
    virtual void MarkChanged(TDocument& run, bool resultsAffected, bool checkNesting) = 0;
    virtual std::unique_ptr<FObjectPointWalk> WalkObjects(TDocument& run, FRunObjectKind kind) = 0;
};

}  // namespace vek
