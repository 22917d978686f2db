// printer.h — the printer object: the printer's device, driver and port names
// and whether it can be used. The system's default printer stands where the
// "device" entry of the [windows] settings section names one.
#pragma once
#include <functional>
#include <string>

#include "platform/core/types.h"

namespace vek {

// The default printer as "device,driver,port"; "" when the system has none.
std::string GetDefaultPrinterDevice();
// For tests: what GetDefaultPrinterDevice answers (empty function: the system's).
void SetDefaultPrinterSource(std::function<std::string()> source);

class TPrinter {
public:
    TPrinter();  // the default printer of this moment
    const std::string& GetDevice() const { return device_; }
    const std::string& GetDriver() const { return driver_; }
    const std::string& GetPort() const { return port_; }
    // 0 when the printer can be used.
    int32 GetSetupError() const { return error_; }

private:
    std::string device_, driver_, port_;
    int32 error_ = 0;
};

// Splits "device,driver,port"; missing parts are empty.
void SplitPrinterDevice(const std::string& text, std::string& device, std::string& driver,
                        std::string& port);

}  // namespace vek
