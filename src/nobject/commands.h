// commands.h — the commands that work on a run, each registered by the part of
// the program that owns it: a command number maps to its handler and its
// enabler. The shell carries out what is registered here and knows no part's
// commands by name; a command that nobody registered stays disabled.
//
//   registry.Register(kCmCalculateSoundLevels,
//                     [](TWindow* parent, FRun& run) { CalculateSoundLevels(parent, &run); },
//                     [](FRun& run) { return HasRoadwaysAndReceivers(&run); });
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/core/types.h"

namespace vek {

class FRun;

class FCommandRegistry {
public:
    // Carries the command out on the run; parent owns the dialogs it shows.
    using Handler = std::function<void(TWindow* parent, FRun& run)>;
    // Whether the command can be carried out on the run now.
    using Enabler = std::function<bool(FRun& run)>;

    // Without an enabler the command is enabled whenever a run is current. A
    // second registration of a number replaces the first.
    void Register(uint32 id, Handler handler, Enabler enabler = {});
    bool IsRegistered(uint32 id) const { return commands_.count(id) != 0; }
    std::vector<uint32> Ids() const;

    // False without a run, for a number nobody registered, or when its enabler says no.
    bool IsEnabled(uint32 id, FRun* run) const;
    // Carries the command out when it is enabled; true when it was.
    bool Execute(uint32 id, TWindow* parent, FRun* run) const;

private:
    struct Command {
        Handler handler;
        Enabler enabler;
    };
    std::map<uint32, Command> commands_;
};

// An enabler for the commands that show results: the run's results-valid flag
// says all (2) or some (1) receivers have results.
bool RunHasResults(FRun& run);

}  // namespace vek
