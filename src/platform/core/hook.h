// hook.h — what a higher layer installs for a lower one to call (a dialog, a maker, a service).
#pragma once
#include <memory>
#include <utility>

namespace vek {

// One process-wide slot for each tag, empty until something is installed. Installing answers
// what it replaced, so that a test can put that back.
template <class Tag, class T>
class THook {
public:
    static T& Installed() {
        static T slot;
        return slot;
    }
    static T Install(T value) {
        std::swap(Installed(), value);
        return value;
    }
};

// A service a higher layer installs in place of the lower one's own: a Default until then, and
// again when none is installed. Installing answers what it replaced.
template <class Service, class Default>
class TServiceHook {
public:
    static Service& Installed() { return *Slot(); }
    static std::unique_ptr<Service> Install(std::unique_ptr<Service> service) {
        if (!service) service = std::make_unique<Default>();
        std::swap(Slot(), service);
        return service;
    }

private:
    static std::unique_ptr<Service>& Slot() {
        static std::unique_ptr<Service> slot = std::make_unique<Default>();
        return slot;
    }
};

}  // namespace vek
