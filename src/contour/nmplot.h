// nmplot.h — the run of the contour plotter: the paths it works with, its
// configuration written from the template with the run's contour levels, its
// argument vector, and the wait for its contours. The plotter is started from
// an argument vector, never through a shell; the wait ends once it has exited
// and its output could be moved to the final name, when it exits without
// output (said at once), or on Cancel, which ends it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "platform/core/process.h"
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

// Texts of the plotter run.
enum : uint32 {
    kNoNMPlotEntry = 25065,
    kNamedPlotterNotFound = 25679,
    kNMPlotNoMemory = 25070,
    kCalculatingWithNMPlot = 25073,
    kNoConfigurationTemplate = 25673,
    kCannotCreateConfiguration = 25674,
    kContourStepNotPositive = 25676,
    kNMPlotStartFailed = 25677,
    kNMPlotNoOutput = 25678,
    kContourLevelCellsTooMany = 26171,
    kContourPlotterOutputTooLarge = 26172,
    kContourFileTooLarge = 26173,
};

constexpr const char* kOwnPlotter = "contour-plotter";
constexpr const char* kConfigurationTemplate = "vektmplt.cfg";
constexpr const char* kConfigurationFile = "vek.cfg";
constexpr const char* kPlotterOutputFile = "nmplot.dxf";
constexpr const char* kFinalOutputFile = "vek.dxf";
constexpr const char* kTemporaryGridFile = "temp.grd";
// The most contour levels one configuration holds.
constexpr long kMaxContourLevels = 10000;

// The directory of a path with its trailing "/", or "" when it has none.
std::string DirectoryOf(const std::string& path);

// The contour levels min + k step, k = 0, 1, ... up to max (with a margin of
// 1e-6 steps for the rounding of the step); none when min > max. False when
// the step is not positive or gives more than kMaxContourLevels levels.
bool ContourLevelValues(const FContourLevels& levels, std::vector<double>& values);

// The program's own plotter, found from the program's directory: beside the program (an
// installation) or in the build's tools directory (a build tree); "" when neither has it.
std::string OwnPlotterPath(const std::string& programDirectory);

// The plotter a contour run starts for the [NMPLOT] NMPlotExecutable entry: the program the
// entry names when it can be started, the program's own when the entry is empty (or absent);
// "" when there is none of these. own tells which it is.
std::string PlotterExecutable(const std::string& entry, const std::string& programDirectory,
                              bool& own);

class FNMPlotInterface {
public:
    // With no run every path stays empty and the status 0. gridPath empty:
    // the run directory's "temp.grd". Status 25679 when vek.ini names a plotter that is not
    // there, 25065 when it names none and the program has none of its own.
    FNMPlotInterface(FRun* run, const std::string& gridPath = "");

    // 0, or the string number of the first failure.
    int16 GetStatus() const { return status_; }
    // Why the configuration file could not be written, when its writing failed.
    const std::string& WriteError() const { return writeError_; }
    // The status's text for the user, with the plotter and the settings file it names.
    std::string StatusText() const;

    // Writes the configuration from the template: the ">6", ">8" and ">13"
    // sections get their values, every other line is copied. False (with the
    // status set) when the levels, the template or the configuration fail.
    bool WriteConfiguration(const FContourLevels& levels);

    // {executable, "/bat", "/anylevel", "/config", configuration, grid}.
    std::vector<std::string> Arguments() const;

    const std::string& TemplatePath() const { return templatePath_; }
    const std::string& ConfigurationPath() const { return configPath_; }
    const std::string& PlotterOutputPath() const { return plotterOutput_; }
    const std::string& FinalOutputPath() const { return finalOutput_; }
    const std::string& GridPath() const { return gridPath_; }
    const std::string& Executable() const { return executable_; }
    // The levels the configuration was written with.
    long LevelCount() const { return levelCount_; }

    // For tests and installations that keep the template elsewhere.
    void SetTemplatePath(const std::string& path) { templatePath_ = path; }

private:
    int16 status_ = 0;
    std::string writeError_;
    long levelCount_ = 0;
    std::string entry_;  // what NMPlotExecutable names
    std::string executable_;
    std::string templatePath_;
    std::string configPath_;
    std::string plotterOutput_;
    std::string finalOutput_;
    std::string gridPath_;
};

// Met once the plotter has exited (when a process is watched) and its output
// file could be renamed to the final output's name.
class FNMPlotCondition : public FTimerCondition {
public:
    FNMPlotCondition(std::string plotterOutput, std::string finalOutput,
                     FOutsideProcess* process = nullptr)
        : plotterOutput_(std::move(plotterOutput)),
          finalOutput_(std::move(finalOutput)),
          process_(process) {}

    int16 IsMet() override;

private:
    std::string plotterOutput_;
    std::string finalOutput_;
    FOutsideProcess* process_;
};

enum class FPlotterResult { Done, Cancelled, StartFailed, NoOutput, TooLarge };

// Before the plotter starts: false, after a message box that names the bound, when the levels
// over the grid's cells are more than one plotter run draws (contour/plotbounds.h).
bool CheckPlotterBounds(TWindow* window, long levels, int64_t gridCells);
// Before a contour file is read: false, after a message box that names the bound, when it is
// larger than a contour file is read.
bool CheckContourFileSize(TWindow* window, const std::string& file);

// Starts the plotter and waits for its contours on the progress dialog (its
// condition asked every 2000 ms, the process watched in between): Done when
// the final output file holds them; Cancelled after Cancel or OK, with the
// plotter ended; StartFailed, NoOutput and TooLarge (the plotter met one of
// its bounds) after a message box that names the cause. The caller has deleted
// both output files before.
FPlotterResult RunNMPlot(TWindow* window, const FNMPlotInterface& plot,
                         FTimerProgressDialog& progress);

}  // namespace vek
