/*
 * Runs an external plotter on a grid file and gets its contours back as a DXF file.
 * FNMPlotInterface settles the executable and the paths when it is constructed, WriteConfiguration
 * copies the template with the run's own levels, and RunNMPlot starts the process and polls it
 * through FNMPlotCondition. The configuration must be written before RunNMPlot, since the argument
 * vector only names its path; a non-zero status straight after construction means that the paths
 * were left empty. The two Check functions stand apart from this, one for use before the start and
 * one before the result is read.
 */
#include "contour/nmplot.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "contour/plotbounds.h"
#include "platform/core/filewrite.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"
#include "platform/db/ptbase.h"

namespace vek {

namespace {

// The byte bound divided by this is the figure the messages show: 256 << 20 bytes becomes 256.
constexpr long long kMegabyte = 1 << 20;

// The template is read in binary mode, so a line from a CR LF file keeps its CR; with it left on,
// a tag such as ">13" would not match.
std::string WithoutCR(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

// Only "/" separates: "tools/plot" gives "tools/", and a bare "plot" gives "", which the
// constructor takes as no directory to write beside.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ContourLevelValues(const FContourLevels& levels, std::vector<double>& values) {
    values.clear();
    const float32 step = levels.step;
    // Written as a negation so that a NaN step fails too.
    if (!(step > 0)) return false;
    // The quotient in single precision, as the levels are held: 50 to 60 by
    // 0.1 is 100 steps, not 99.99999.
    const float32 steps = (levels.last - levels.first) / step;
    // Infinite, NaN and too large quotients are turned away before the cast to long. 9999 steps
    // are 10000 levels and still pass.
    if (!std::isfinite(steps) || steps + 1.0 > kMaxContourLevels) return false;
    // For 50 to 57 by 2 the quotient 3.5 gives 4 levels, 50 to 56. With last a step or more below
    // first the count is not positive, so the list stays empty and the result is still true.
    const long count = static_cast<long>(std::floor(static_cast<double>(steps) + 1e-6)) + 1;
    // Each level comes from k directly; adding the step again and again would pile up rounding
    // errors.
    for (long k = 0; k < count; ++k)
        values.push_back(static_cast<double>(levels.first) + static_cast<double>(k) * step);
    return true;
}

std::string OwnPlotterPath(const std::string& programDirectory) {
    if (programDirectory.empty()) return {};
    namespace fs = std::filesystem;
    const fs::path program = programDirectory;
    // The place beside the program is tried first and wins when both exist. From build/src/app the
    // second path normalises to build/tools/contour-plotter/contour-plotter.
    for (const fs::path& file :
         {program / kOwnPlotter, program / ".." / ".." / "tools" / kOwnPlotter / kOwnPlotter})
        if (IsStartableProgram(file.string())) return file.lexically_normal().string();
    return {};
}

std::string PlotterExecutable(const std::string& entry, const std::string& programDirectory,
                              bool& own) {
    own = entry.empty();
    if (own) return OwnPlotterPath(programDirectory);
    // A named program that cannot be started does not fall back to the program's own: the result
    // is "" with own false, which lets the caller tell the two failures apart.
    return IsStartableProgram(entry) ? entry : std::string();
}

FNMPlotInterface::FNMPlotInterface(FRun* run, const std::string& gridPath) {
    PtBase* db = run ? run->GetDatabase() : nullptr;
    if (!db) return;
    char buffer[4096] = {};
    GetNMPlotExecutable(buffer, sizeof buffer);
    bool own = false;
    // Kept even when the lookup fails, since StatusText quotes it.
    entry_ = buffer;
    executable_ = PlotterExecutable(entry_, ProgramDirectory(), own);
    if (executable_.empty()) {
        status_ = own ? kNoNMPlotEntry : kNamedPlotterNotFound;
        return;
    }
    const std::string runDir = db->GetDirectory().string();
    templatePath_ = ProgramDataPath(kConfigurationTemplate);
    // The configuration goes beside a plotter that vek.ini names; the program's own plotter
    // (whose directory an installation does not let its users write) and a plotter found on
    // PATH get it in the run directory.
    std::string plotterDir = own ? std::string() : DirectoryOf(executable_);
    // This also catches a bare program name, in which DirectoryOf finds no slash.
    if (plotterDir.empty()) plotterDir = runDir + "/";
    configPath_ = plotterDir + kConfigurationFile;
    plotterOutput_ = runDir + "/" + kPlotterOutputFile;
    finalOutput_ = runDir + "/" + kFinalOutputFile;
    gridPath_ = gridPath.empty() ? runDir + "/" + kTemporaryGridFile : gridPath;
}

std::string FNMPlotInterface::StatusText() const {
    const std::string settings = ResolveProfilePath(kVekIniFile).string();
    if (status_ == kNamedPlotterNotFound)
        return ApplicationText(kNamedPlotterNotFound, entry_.c_str(), settings.c_str());
    if (status_ == kNoNMPlotEntry) return ApplicationText(kNoNMPlotEntry, settings.c_str());
    return ApplicationText(static_cast<uint32>(status_));
}

std::vector<std::string> FNMPlotInterface::Arguments() const {
    return {executable_, "/bat", "/anylevel", "/config", configPath_, gridPath_};
}

bool FNMPlotInterface::WriteConfiguration(const FContourLevels& levels) {
    std::vector<double> values;
    if (!ContourLevelValues(levels, values)) {
        status_ = kContourStepNotPositive;
        return false;
    }
    levelCount_ = static_cast<long>(values.size());
    std::ifstream in(templatePath_, std::ios::binary);
    if (!in) {
        status_ = kNoConfigurationTemplate;
        return false;
    }
    // Opening empties an earlier configuration, so the levels and the template are checked first:
    // a bad step or a missing template leaves the old file as it was.
    std::ofstream out(configPath_, std::ios::binary | std::ios::trunc);
    if (!out) {
        status_ = kCannotCreateConfiguration;
        return false;
    }
    bool skipping = false;
    std::string line;
    while (std::getline(in, line)) {
        const bool tag = !line.empty() && line[0] == '>';
        // Below a replaced tag the template's own values are dropped up to the next line that
        // starts with ">", whichever tag that is.
        if (skipping && !tag) continue;
        skipping = false;
        out << line << '\n';
        const std::string name = WithoutCR(line);
        if (name == ">6") {
            out << "4\n";
            skipping = true;
        } else if (name == ">8") {
            out << plotterOutput_ << '\n';
            skipping = true;
        } else if (name == ">13") {
            // With no levels the section holds just these two lines and the closing -9999.
            out << "1\n1\n";
            for (const double v : values) {
                char number[64];
                // A level of 50.5 is written as " 5.050000e+01".
                std::snprintf(number, sizeof number, " %.6e", v);
                out << "1\n" << number << "\n1\n";
            }
            out << "-9999\n";
            skipping = true;
        }
    }
    // A cut configuration would give the plotter other levels than the user set.
    if (writeError_ = CloseWrittenFile(out); !writeError_.empty()) {
        status_ = kCannotCreateConfiguration;
        return false;
    }
    return true;
}

int16 FNMPlotCondition::IsMet() {
    // Moving the file while the plotter still writes would pass on a cut result. With no process
    // to watch, the rename alone decides.
    if (process_ && !process_->HasExited()) return 0;
    std::error_code ec;
    // A successful rename takes the source away, so asking again gives 0 unless a new output file
    // has appeared.
    std::filesystem::rename(plotterOutput_, finalOutput_, ec);
    return ec ? 0 : 1;
}

bool CheckPlotterBounds(TWindow* window, long levels, int64_t gridCells) {
    // Dividing the bound, rather than multiplying the counts, cannot overflow, and the zero tests
    // come first to guard the division. With 1,000,000 cells 100 levels pass and 101 are refused.
    if (levels <= 0 || gridCells <= 0 || levels <= kMaxContourLevelCells / gridCells) return true;
    MessageBox(window,
               ApplicationText(kContourLevelCellsTooMany, levels, static_cast<long long>(gridCells),
                               static_cast<long long>(kMaxContourLevelCells)),
               "Contour Error", MB_OK | MB_ICONSTOP);
    return false;
}

bool CheckContourFileSize(TWindow* window, const std::string& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A file that cannot be measured is left to the reader, which tells its own failure.
    if (error || static_cast<long long>(size) <= kMaxContourOutputBytes) return true;
    MessageBox(window,
               ApplicationText(kContourFileTooLarge, file.c_str(),
                               static_cast<long long>(kMaxContourOutputBytes / kMegabyte)),
               "Contour Error", MB_OK | MB_ICONSTOP);
    return false;
}

FPlotterResult RunNMPlot(TWindow* window, const FNMPlotInterface& plot,
                         FTimerProgressDialog& progress) {
    FOutsideProcess process;
    if (!process.Start(plot.Arguments())) {
        MessageBox(window, ApplicationText(kNMPlotStartFailed, process.Error().c_str()),
                   "Error Starting NMPlot", MB_OK | MB_ICONSTOP);
        return FPlotterResult::StartFailed;
    }
    progress.LoadLine1Text(kCalculatingWithNMPlot);
    progress.EnableCancel(true);
    // The dialog is given a pointer to this local object, so each way out from here on first takes
    // it back with SetCondition(nullptr).
    FNMPlotCondition condition(plot.PlotterOutputPath(), plot.FinalOutputPath(), &process);
    progress.SetCondition(&condition);
    progress.StartTimer();
    for (;;) {
        const int16 answer = progress.StepAndPoll(0, 10, false);
        // Asked before the answer is looked at, so contours already moved win over a Cancel in the
        // same step.
        if (progress.IsConditionMet()) break;
        // A timer that has stopped without the condition being met counts as a Cancel.
        if (answer == kProgressCancel || answer == kProgressOk || !progress.IsTimerRunning()) {
            progress.SetCondition(nullptr);
            process.Terminate();
            return FPlotterResult::Cancelled;
        }
        if (process.HasExited()) {
            // Between two ticks of the timer: look at once, rather than wait for the next.
            if (condition.IsMet() == 1) break;
            // The process has ended and its file could not be moved, so the exit code now picks
            // the message.
            progress.SetCondition(nullptr);
            if (process.ExitCode() == kPlotterExitOutputTooLarge) {
                MessageBox(
                    window,
                    ApplicationText(kContourPlotterOutputTooLarge,
                                    static_cast<long long>(kMaxContourOutputBytes / kMegabyte)),
                    "Error Running NMPlot", MB_OK | MB_ICONSTOP);
                return FPlotterResult::TooLarge;
            }
            MessageBox(window, ApplicationText(kNMPlotNoOutput, process.ExitCode()),
                       "Error Running NMPlot", MB_OK | MB_ICONSTOP);
            return FPlotterResult::NoOutput;
        }
        // The pause keeps the loop from taking a whole processor, yet is short enough to notice an
        // exit soon.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    progress.SetCondition(nullptr);
    return FPlotterResult::Done;
}

}  // namespace vek
