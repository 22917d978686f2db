#include "platform/core/uiservices.h"

namespace vek {
namespace {

std::unique_ptr<UiServices>& Installed() {
    static std::unique_ptr<UiServices> services = std::make_unique<UiServices>();
    return services;
}

}  // namespace

std::unique_ptr<UiServices> SetUiServices(std::unique_ptr<UiServices> services) {
    if (!services) services = std::make_unique<UiServices>();
    std::swap(Installed(), services);
    return services;
}

UiServices& Ui() { return *Installed(); }

}  // namespace vek
