// printer.h — the printer object: the printer's device, driver and port names, whether it can be
// used, its set-up data (the page range of the print dialog and the device-mode record of its
// paper) and the print and set-up operations over the Qt print dialogs. The system's default
// printer stands where the "device" entry of the [windows] settings section names one; where the
// system has no printer, printing goes to a PDF file that the user names in the print dialog.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/types.h"

class QPrinter;

namespace vek {

class TWindow;
class TPrintout;

// The default printer as "device,driver,port"; "" when the system has none.
std::string GetDefaultPrinterDevice();
// For tests: what GetDefaultPrinterDevice answers (empty function: the system's).
void SetDefaultPrinterSource(std::function<std::string()> source);

// Field bits of the device-mode record.
enum : uint32 {
    DM_ORIENTATION = 0x1,
    DM_PAPERSIZE = 0x2,
    DM_PAPERLENGTH = 0x4,
    DM_PAPERWIDTH = 0x8,
    DM_SCALE = 0x10,
};
enum : int16 { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
// Paper size codes.
enum : int16 {
    DMPAPER_LETTER = 1,
    DMPAPER_TABLOID = 3,
    DMPAPER_LEDGER = 4,
    DMPAPER_LEGAL = 5,
    DMPAPER_A3 = 8,
    DMPAPER_A4 = 9,
    DMPAPER_A5 = 11,
};

// The printer's paper as the page layout of the print and set-up dialogs leaves it. Length and
// width are always given (tenths of a millimetre, of the sheet in portrait), so any paper is
// measured rather than looked up by its code; 0 is the code of a paper without one.
struct TDevMode {
    uint32 dmFields = 0;
    int16 dmOrientation = DMORIENT_PORTRAIT;
    int16 dmPaperSize = 0;
    int16 dmPaperLength = 0;
    int16 dmPaperWidth = 0;
    int16 dmScale = 100;
};

// The print dialog's data: the pages offered and the pages chosen (-1 when not given).
struct TPrintDialogData {
    int32 Error = 0;  // 0 when the printer can be used
    int16 FromPage = -1;
    int16 ToPage = -1;
    int16 MinPage = -1;
    int16 MaxPage = -1;
};

class TPrinter {
public:
    TPrinter();  // the default printer of this moment
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    const std::string& GetDevice() const { return device_; }
    const std::string& GetDriver() const { return driver_; }
    const std::string& GetPort() const { return port_; }
    // 0 when the printer can be used.
    int32 GetSetupError() const { return data_.Error; }
    TPrintDialogData& GetSetup() { return data_; }
    // The paper of the current page layout.
    TDevMode GetDevMode() const;
    // True when there is no system printer and printing writes a PDF file.
    bool PrintsToFile() const;
    QPrinter& GetQPrinter() { return *printer_; }

    // The page set-up dialog (paper, orientation, margins); false when it was cancelled.
    bool Setup(TWindow* parent);
    // Prints the printout: with prompt, the print dialog first (offering the printout's pages);
    // false when the dialog was cancelled or the printer could not be opened.
    bool Print(TWindow* parent, TPrintout& printout, bool prompt);
    // Writes the following print jobs into this PDF file, without a printer.
    void SetOutputFileName(const std::string& path);

private:
    std::string device_, driver_, port_;
    TPrintDialogData data_;
    std::unique_ptr<QPrinter> printer_;
};

// Splits "device,driver,port"; missing parts are empty.
void SplitPrinterDevice(const std::string& text, std::string& device, std::string& driver,
                        std::string& port);

}  // namespace vek
