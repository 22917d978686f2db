/*
 * Routes SetUiServices and Ui() through one hook, so later Ui() calls reach the implementation
 * installed last.
 */
#include "platform/core/uiservices.h"

#include "platform/core/hook.h"

namespace vek {
namespace {

using Services = TServiceHook<UiServices, UiServices>;

}  // namespace

std::unique_ptr<UiServices> SetUiServices(std::unique_ptr<UiServices> services) {
    return Services::Install(std::move(services));
}

UiServices& Ui() { return Services::Installed(); }

}  // namespace vek
