// commands.h — the commands that work on a run, each registered by the part of
// the program that owns it: a command number maps to its handler and its
// enabler. The shell carries out what is registered here and knows no part's
// commands by name; a command that nobody registered stays disabled.
//
//   registry.Register(kCmCalculateSoundLevels,
//                     [](TWindow* parent, FRun& run) { CalculateSoundLevels(parent, &run); },
//                     [](FRun& run) { return HasRoadwaysAndReceivers(&run); });
//
// Every command is handed the window it came from: the window of the run at the head of the
// command route (the view, dialog or table the user chose it in), else the main window. A
// command that acts on a view acts on that one, and its enabler may read it too; none picks a
// view from the run's list of views.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/core/types.h"

namespace vek {

class FRun;

class FCommandRegistry {
public:
    // Carries the command out on the run; source is the window the command came from, which
    // also owns the dialogs it shows.
    using Handler = std::function<void(TWindow* source, FRun& run)>;
    // Whether the command can be carried out on the run now, from that window.
    using Enabler = std::function<bool(TWindow* source, FRun& run)>;
    // An enabler that asks the run alone.
    using RunEnabler = std::function<bool(FRun& run)>;

    // Without an enabler the command is enabled whenever a run is current. A
    // second registration of a number replaces the first.
    void Register(uint32 id, Handler handler);
    void Register(uint32 id, Handler handler, Enabler enabler);
    void Register(uint32 id, Handler handler, RunEnabler enabler);
    bool IsRegistered(uint32 id) const { return commands_.count(id) != 0; }
    std::vector<uint32> Ids() const;

    // False without a run, for a number nobody registered, or when its enabler says no.
    bool IsEnabled(uint32 id, FRun* run, TWindow* source = nullptr) const;
    // Carries the command out when it is enabled; true when it was.
    bool Execute(uint32 id, TWindow* source, FRun* run) const;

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
