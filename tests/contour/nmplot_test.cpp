// The plotter's configuration from its template, its argument vector, and the
// wait for it: a fake plotter stands in for it.
#include "contour/nmplot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "contour/plotbounds.h"
#include "contourfixture.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"

#include "support/fulldisk.h"

namespace vek {
namespace {

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class NMPlotTest : public test::ContourRunTest {
protected:
    // Names the plotter in vek.ini (made as a stub that does nothing when it is not there, as
    // only a plotter that is there is taken) and gives the interface a template of its own.
    std::unique_ptr<FNMPlotInterface> Interface(const std::string& executable,
                                                const std::string& templateText) {
        if (!std::filesystem::exists(executable)) MakeProgram(executable);
        WritePrivateProfileString("NMPLOT", "NMPlotExecutable", executable, kVekIniFile);
        auto plot = std::make_unique<FNMPlotInterface>(run_.get());
        const std::string tmpl = (dir_.path() / "vektmplt.cfg").string();
        Write(tmpl, templateText);
        plot->SetTemplatePath(tmpl);
        return plot;
    }
    static void MakeProgram(const std::string& path, const std::string& script = "exit 0",
                            mode_t mode = 0755) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Write(path, "#!/bin/sh\n" + script + "\n");
        ::chmod(path.c_str(), mode);
    }
    // A shell script as the plotter: it records its arguments one a line, then runs body.
    std::string FakePlotter(const std::string& body) {
        const std::string path = (dir_.path() / "plotter bin" / "nmplot").string();
        std::filesystem::create_directories(dir_.path() / "plotter bin");
        Write(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                        (dir_.path() / "argv.txt").string() + "\"\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(NMPlotTest, ConfigurationSectionsGetTheirValues) {
    const std::filesystem::path gone = dir_.path() / "gone";
    auto plot = Interface((gone / "nmplot").string(),
                          ">1\nkeep\n>6\n9\n>8\nold.dxf\nold2\n>13\n0\n0\n>20\nend\n");
    ASSERT_EQ(plot->GetStatus(), 0);
    EXPECT_EQ(plot->ConfigurationPath(), (gone / "vek.cfg").string());
    EXPECT_EQ(plot->PlotterOutputPath(), runDir_ + "/nmplot.dxf");
    EXPECT_EQ(plot->FinalOutputPath(), runDir_ + "/vek.dxf");
    EXPECT_EQ(plot->GridPath(), runDir_ + "/temp.grd");
    // The configuration goes beside the plotter; here that directory has gone.
    std::filesystem::remove_all(gone);
    EXPECT_FALSE(plot->WriteConfiguration({50, 60, 5}));
    EXPECT_EQ(plot->GetStatus(), kCannotCreateConfiguration);

    auto here = Interface((dir_.path() / "nmplot").string(),
                          ">1\nkeep\n>6\n9\n>8\nold.dxf\nold2\n>13\n0\n0\n>20\nend\n");
    ASSERT_TRUE(here->WriteConfiguration({50, 60, 5}));
    EXPECT_EQ(Read(here->ConfigurationPath()),
              ">1\nkeep\n>6\n4\n>8\n" + runDir_ +
                  "/nmplot.dxf\n>13\n1\n1\n1\n 5.000000e+01\n1\n1\n 5.500000e+01\n1\n1\n"
                  " 6.000000e+01\n1\n-9999\n>20\nend\n");

    // A disk that fills while the configuration is written: refused, with the cause.
    bool written = true;
    {
        test::ScopedFileSizeLimit disk(30);
        written = here->WriteConfiguration({50, 60, 5});
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(here->GetStatus(), kCannotCreateConfiguration);
    EXPECT_EQ(here->WriteError(), test::ScopedFileSizeLimit::Cause());
}

TEST_F(NMPlotTest, LevelsAndTheirRefusals) {
    const struct {
        FContourLevels levels;
        long count;  // -1: refused
    } cases[] = {
        {{50, 60, 5}, 3},   {{50, 60, 0.1f}, 101},    {{60, 50, 5}, 0},   {{50, 60, 0}, -1},
        {{50, 60, -1}, -1}, {{0, 999.9f, 1e-6f}, -1}, {{-30, 30, 1}, 61},
    };
    for (const auto& c : cases) {
        std::vector<double> values;
        const bool ok = ContourLevelValues(c.levels, values);
        EXPECT_EQ(ok ? static_cast<long>(values.size()) : -1, c.count) << c.levels.step;
    }
    std::vector<double> values;
    ContourLevelValues({50, 60, 0.1f}, values);
    EXPECT_NEAR(values.back(), 60.0, 1e-5);

    auto plot = Interface((dir_.path() / "nmplot").string(), ">13\n");
    EXPECT_FALSE(plot->WriteConfiguration({50, 60, 0}));
    EXPECT_EQ(plot->GetStatus(), kContourStepNotPositive);
    EXPECT_FALSE(ApplicationModule().FindString(kContourStepNotPositive)->empty());
    ASSERT_TRUE(
        Interface((dir_.path() / "nmplot").string(), ">13\n")->WriteConfiguration({60, 50, 5}));
    EXPECT_EQ(Read((dir_.path() / "vek.cfg").string()), ">13\n1\n1\n-9999\n");
}

TEST_F(NMPlotTest, TemplatesWithoutTagsAndNeighbouringTags) {
    const std::string plain = "a line\r\n>7\r\nvalue\r\n\r\nlast";
    auto plot = Interface((dir_.path() / "nmplot").string(), plain);
    ASSERT_TRUE(plot->WriteConfiguration({50, 60, 5}));
    EXPECT_EQ(Read(plot->ConfigurationPath()), plain + "\n");

    auto two = Interface((dir_.path() / "nmplot").string(), ">6\r\n>8\r\nx\r\n>9\r\ny\r\n");
    ASSERT_TRUE(two->WriteConfiguration({50, 60, 5}));
    EXPECT_EQ(Read(two->ConfigurationPath()),
              ">6\r\n4\n>8\r\n" + runDir_ + "/nmplot.dxf\n>9\r\ny\r\n");
}

// The plotter vek.ini names when it is there; the program's own, found from the program's
// directory, when vek.ini names none; 25065 when the one to take is not there.
TEST_F(NMPlotTest, PlotterIsTheEntrysOrTheProgramsOwn) {
    const std::filesystem::path root = dir_.path() / "lookup";
    const std::string named = (root / "nm" / "nmplot").string();
    MakeProgram(named);
    MakeProgram((root / "opt" / "bin" / "contour-plotter").string());
    MakeProgram((root / "tree" / "tools" / "contour-plotter" / "contour-plotter").string());
    std::filesystem::create_directories(root / "tree" / "src" / "app");
    MakeProgram((root / "plain" / "contour-plotter").string(), "exit 0", 0644);
    std::filesystem::create_directories(root / "folder" / "contour-plotter");
    std::filesystem::create_directories(root / "empty");
    const struct {
        std::string entry, programDir, plotter;  // plotter "": none (25065)
        bool own;
    } cases[] = {
        {named, (root / "opt" / "bin").string(), named, false},
        {(root / "nm" / "missing").string(), (root / "opt" / "bin").string(), "", false},
        {"C:\\NMPLOT\\NMPLOT.EXE", (root / "opt" / "bin").string(), "", false},
        {(root / "nm").string(), (root / "opt" / "bin").string(), "", false},  // a directory
        {"sh", (root / "empty").string(), "sh", false},                        // found on PATH
        {"no-such-plotter-anywhere", (root / "opt" / "bin").string(), "", false},
        {"", (root / "opt" / "bin").string(), (root / "opt" / "bin" / "contour-plotter").string(),
         true},
        {"", (root / "tree" / "src" / "app").string(),
         (root / "tree" / "tools" / "contour-plotter" / "contour-plotter").string(), true},
        {"", (root / "empty").string(), "", true},
        {"", (root / "plain").string(), "", true},   // not executable
        {"", (root / "folder").string(), "", true},  // a directory of that name
        {"", "", "", true},
    };
    for (const auto& c : cases) {
        bool own = !c.own;
        EXPECT_EQ(PlotterExecutable(c.entry, c.programDir, own), c.plotter)
            << c.entry << " from " << c.programDir;
        EXPECT_EQ(own, c.own) << c.entry;
    }
}

TEST_F(NMPlotTest, MissingPlotterAndTemplate) {
    // vek.ini names a plotter that is not there: refused before anything is computed, with
    // the path it names and the file that names it.
    const std::string missing = (dir_.path() / "none").string();
    WritePrivateProfileString("NMPLOT", "NMPlotExecutable", missing, kVekIniFile);
    FNMPlotInterface none(run_.get());
    EXPECT_EQ(none.GetStatus(), kNamedPlotterNotFound);
    EXPECT_TRUE(none.ConfigurationPath().empty());
    EXPECT_EQ(none.StatusText(), "The contour plotter " + missing +
                                     " that NMPlotExecutable names in " +
                                     ResolveProfilePath(kVekIniFile).string() + " was not found.");
    FNMPlotInterface noRun(nullptr);
    EXPECT_EQ(noRun.GetStatus(), 0);
    EXPECT_TRUE(noRun.GridPath().empty());

    // It names none: this build's own plotter, found from the test program's place in the
    // build tree, with its configuration in the run directory.
    WritePrivateProfileString("NMPLOT", "NMPlotExecutable", "", kVekIniFile);
    FNMPlotInterface own(run_.get());
    ASSERT_EQ(own.GetStatus(), 0);
    EXPECT_TRUE(std::filesystem::equivalent(own.Executable(), VEK_CONTOUR_PLOTTER))
        << own.Executable();
    EXPECT_EQ(own.ConfigurationPath(), runDir_ + "/vek.cfg");

    auto plot = Interface((dir_.path() / "nmplot").string(), "");
    plot->SetTemplatePath((dir_.path() / "missing.cfg").string());
    EXPECT_FALSE(plot->WriteConfiguration({50, 60, 5}));
    EXPECT_EQ(plot->GetStatus(), kNoConfigurationTemplate);
}

// The run directory holds a blank and a semicolon: each path arrives as one
// argument, unchanged, and the plotter's output ends under the final name.
TEST_F(NMPlotTest, PlotterGetsItsArgumentsAndItsOutputIsMoved) {
    const std::string exe = FakePlotter("printf 'contours' > \"$(dirname \"$5\")/nmplot.dxf\"");
    auto plot = Interface(exe, ">8\n");
    ASSERT_TRUE(plot->WriteConfiguration({50, 60, 5}));
    HeadlessProgressDialog progress(0, 100, "Contour Calculation");
    EXPECT_EQ(RunNMPlot(nullptr, *plot, progress), FPlotterResult::Done);
    EXPECT_EQ(Read((dir_.path() / "argv.txt").string()),
              "/bat\n/anylevel\n/config\n" + (dir_.path() / "plotter bin" / "vek.cfg").string() +
                  "\n" + runDir_ + "/temp.grd\n");
    EXPECT_EQ(Read(plot->FinalOutputPath()), "contours");
    EXPECT_FALSE(std::filesystem::exists(plot->PlotterOutputPath()));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(NMPlotTest, PlotterThatFailsOrCannotStartIsReported) {
    auto plot = Interface(FakePlotter("exit 3"), ">8\n");
    HeadlessProgressDialog progress(0, 100, "Contour Calculation");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunNMPlot(nullptr, *plot, progress), FPlotterResult::NoOutput);
    // Reported at once, not after the next 2000 ms tick or a Cancel.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("exit code 3"), std::string::npos);

    boxes_->Clear();
    // A plotter that was there when the run began but has gone since.
    auto missing = Interface((dir_.path() / "no such plotter").string(), ">8\n");
    std::filesystem::remove(dir_.path() / "no such plotter");
    EXPECT_EQ(RunNMPlot(nullptr, *missing, progress), FPlotterResult::StartFailed);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Error Starting NMPlot");
    EXPECT_NE(boxes_->Boxes()[0].text.find("No such file or directory"), std::string::npos)
        << boxes_->Boxes()[0].text;
}

// More levels over a grid's cells than one plotter run draws are refused before it starts,
// a plotter that met its output bound is told so, and a contour file larger than that bound
// is not read: each box names its bound.
TEST_F(NMPlotTest, RunsPastTheBoundsAreRefusedWithTheBoundNamed) {
    const struct {
        long levels;
        int64_t cells;
        bool drawn;
    } cases[] = {
        {100, 1'000'000, true},  {101, 1'000'000, false},     {10'000, 89'401, false},
        {1, 100'000'000, true},  {2, 100'000'000, false},     {10'000, 10'000, true},
        {10'000, 10'001, false}, {0, int64_t{1} << 40, true}, {5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " x " << c.cells);
        boxes_->Clear();
        EXPECT_EQ(CheckPlotterBounds(nullptr, c.levels, c.cells), c.drawn);
        ASSERT_EQ(boxes_->Boxes().size(), c.drawn ? 0u : 1u);
        if (c.drawn) continue;
        const std::string& text = boxes_->Boxes()[0].text;
        EXPECT_NE(text.find("100000000"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(c.cells) + " grid cells"), std::string::npos) << text;
    }

    boxes_->Clear();
    auto plot =
        Interface(FakePlotter("exit " + std::to_string(kPlotterExitOutputTooLarge)), ">8\n");
    HeadlessProgressDialog progress(0, 100, "Contour Calculation");
    EXPECT_EQ(RunNMPlot(nullptr, *plot, progress), FPlotterResult::TooLarge);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("256 MB"), std::string::npos) << boxes_->Boxes()[0].text;

    // A file of holes: as large as asked, without the disk.
    const std::string file = (dir_.path() / "big.dxf").string();
    std::ofstream(file).close();
    for (const auto& [size, read] :
         {std::pair{kMaxContourOutputBytes, true}, std::pair{kMaxContourOutputBytes + 1, false}}) {
        boxes_->Clear();
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size));
        EXPECT_EQ(CheckContourFileSize(nullptr, file), read) << size;
        ASSERT_EQ(boxes_->Boxes().size(), read ? 0u : 1u);
        if (!read) {
            EXPECT_NE(boxes_->Boxes()[0].text.find(file), std::string::npos);
            EXPECT_NE(boxes_->Boxes()[0].text.find("256 MB"), std::string::npos);
        }
    }
    boxes_->Clear();
    EXPECT_TRUE(CheckContourFileSize(nullptr, (dir_.path() / "none.dxf").string()));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Cancel after a few polls: the plotter, which would run for a minute, is ended.
// (The plotter has written its process id by then.)
class CancellingProgress : public HeadlessProgressDialog {
public:
    explicit CancellingProgress(std::string pidFile)
        : HeadlessProgressDialog(0, 100, "Contour Calculation"), pidFile_(std::move(pidFile)) {}
    int16 StepAndPoll(int16 position, int16 every, bool refresh) override {
        HeadlessProgressDialog::StepAndPoll(position, every, refresh);
        if (Read(pidFile_).find('\n') == std::string::npos) return kProgressRunning;
        return ++polls_ >= 5 ? kProgressCancel : kProgressRunning;
    }

private:
    std::string pidFile_;
    int polls_ = 0;
};

TEST_F(NMPlotTest, CancelEndsThePlotter) {
    const std::string pidFile = (dir_.path() / "pid").string();
    auto plot = Interface(FakePlotter("echo $$ > \"" + pidFile + "\"; exec sleep 60"), ">8\n");
    CancellingProgress progress(pidFile);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunNMPlot(nullptr, *plot, progress), FPlotterResult::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const std::string pid = Read(pidFile);
    ASSERT_FALSE(pid.empty());
    EXPECT_NE(::kill(std::stoi(pid), 0), 0);  // gone (and reaped)
    EXPECT_TRUE(boxes_->Boxes().empty());
}

}  // namespace
}  // namespace vek
