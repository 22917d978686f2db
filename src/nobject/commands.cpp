/*
 * Keeps a map from command number to handler and enabler, and runs a handler only after the checks
 * for a run, a handler and the enabler have passed.
 */
#include "nobject/commands.h"

#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/db/ptobject.h"

namespace vek {

void FCommandRegistry::Register(uint32 id, Handler handler) {
    // Both members are assigned, so an enabler from an earlier registration does not outlive its
    // handler.
    commands_[id] = {std::move(handler), {}};
}

void FCommandRegistry::Register(uint32 id, Handler handler, Enabler enabler) {
    commands_[id] = {std::move(handler), std::move(enabler)};
}

void FCommandRegistry::Register(uint32 id, Handler handler, RunEnabler enabler) {
    // An empty enabler must stay empty: wrapped in the lambda it would count as present, and
    // calling it would throw.
    Enabler fromAnyWindow;
    if (enabler)
        fromAnyWindow = [enabler = std::move(enabler)](TWindow*, FRun& run) {
            return enabler(run);
        };
    Register(id, std::move(handler), std::move(fromAnyWindow));
}

std::vector<uint32> FCommandRegistry::Ids() const {
    std::vector<uint32> ids;
    // The map is ordered, so the numbers come out ascending.
    for (const auto& [id, command] : commands_) ids.push_back(id);
    return ids;
}

bool FCommandRegistry::IsEnabled(uint32 id, FRun* run, TWindow* source) const {
    const auto it = commands_.find(id);
    if (!run || it == commands_.end() || !it->second.handler) return false;
    return !it->second.enabler || it->second.enabler(source, *run);
}

bool FCommandRegistry::Execute(uint32 id, TWindow* source, FRun* run) const {
    if (!IsEnabled(id, run, source)) return false;
    // A copy: the handler may register or replace commands meanwhile.
    const Handler handler = commands_.at(id).handler;
    handler(source, *run);
    return true;
}

bool RunHasResults(FRun& run) {
    // The holder releases the preferences on each return.
    PtHolder<FPreferences> preferences(run.GetPreferences());
    if (!preferences) return false;
    return preferences->resultsValid_ == 1 || preferences->resultsValid_ == 2;
}

}  // namespace vek
