// The job commands OpenFileNesting, StartNestingAdv and StartNestingRect.
#include "nesting/commands/job_commands.h"

#include <algorithm>

#include "cadlib/command_clock.h"
#include "cadlib/drawing_environment.h"
#include "cadlib/entity_access.h"
#include "cadlib/host_commands.h"
#include "cadlib/host_variables.h"
#include "cadlib/layers.h"
#include "host/ed/document_commands.h"
#include "host/ed/line_editor.h"
#include "host/ed/prompts.h"
#include "host/db/resbuf.h"
#include "host/reg/machine_registry.h"
#include "host/sys/number_text.h"
#include "host/ui/constants.h"
#include "host/ui/message_box.h"
#include "nesting/commands/command_messages.h"
#include "nesting/commands/job_rollback.h"
#include "nesting/commands/module_commands.h"
#include "nesting/dialogs/job_dialog.h"
#include "nesting/drawings/drawing_read_cache.h"
#include "nesting/drawings/part_drawing_reader.h"
#include "nesting/engine/nesting_run.h"
#include "nesting/frame/frame_messages.h"
#include "nesting/job/job_file_layout.h"
#include "nesting/job/job_file_reader.h"
#include "nesting/job/job_instances.h"
#include "nesting/job/job_loader.h"
#include "nesting/manual/drawn_sheet.h"
#include "nesting/result/nest_report.h"
#include "nesting/result/sheet_drawing.h"

namespace {

double LeadingNumberOf(const std::string& text) { return host::sys::parseLeadingReal(text).value; }

bool HasJob(const CNestingState& state) { return state.StockInstanceCount > 0 && state.PartInstanceCount > 0; }

// True when every drawing the job names can be read, holds stored contours and, for a stock, none a stock may
// not have; otherwise the first that does not has been named in a message box.
bool DrawingsUsable(const JobFileContents& job) {
    for (const auto* types : {&job.Stocks, &job.Parts}) {
        for (const PartType& type : *types) {
            if (type.JobFileType == kJobFileDrawing && CheckPartDrawing(type) != kDrawingRead) {
                return false;
            }
        }
    }
    return true;
}

// Puts the full gaps back on every way out of a load or a run.
class GapsKept {
public:
    GapsKept(CNestingState& state, double edge, double gap) : state_(state), edge_(edge), gap_(gap) {}
    ~GapsKept() {
        state_.EdgeGap = edge_;
        state_.HalfPartGap = gap_;
    }
    GapsKept(const GapsKept&) = delete;
    GapsKept& operator=(const GapsKept&) = delete;

private:
    CNestingState& state_;
    double edge_;
    double gap_;
};

bool AnyPartPlaced(const CNestingState& state) {
    const int count = std::min(state.PartInstanceCount, static_cast<int>(state.PartInstances.size()));
    for (int i = 0; i < count; ++i) {
        const PartInstance& part = state.PartInstances[static_cast<std::size_t>(i)];
        if (part.Type && part.Type->Kind != kKindClamp && part.Placed == 1) return true;
    }
    return false;
}

// After a run that placed nothing: names every part larger than every stock (turned too, when it may turn), in
// the job's unit, and a job file that did not name its unit. A job of inches read as millimetres (or the other
// way round) told only "There are no placed details".
void TellWhyNothingWasPlaced(const CNestingState& state) {
    double largestW = 0.0, largestH = 0.0;
    for (std::int32_t s = 0; s < state.StockTypeCount; ++s) {
        const PartType& stock = state.StockTypes[static_cast<std::size_t>(s)];
        if (stock.Quantity <= 0) continue;
        const double w = stock.DrawingBox.Width(), h = stock.DrawingBox.Height();
        if (w * h > largestW * largestH) largestW = w, largestH = h;
    }
    const auto fitsSomeStock = [&](const PartType& part) {
        const double w = part.DrawingBox.Width(), h = part.DrawingBox.Height();
        for (std::int32_t s = 0; s < state.StockTypeCount; ++s) {
            const PartType& stock = state.StockTypes[static_cast<std::size_t>(s)];
            if (stock.Quantity <= 0) continue;
            const double sw = stock.DrawingBox.Width(), sh = stock.DrawingBox.Height();
            if (w <= sw && h <= sh) return true;
            if (part.RotationMode != kRotateNone && h <= sw && w <= sh) return true;
        }
        return false;
    };
    const char* unit = Localized(state.Unit == kUnitInches ? kUnitNameInches : kUnitNameMillimetres);
    bool told = false;
    for (std::int32_t p = 0; p < state.PartTypeCount; ++p) {
        const PartType& part = state.PartTypes[static_cast<std::size_t>(p)];
        if (part.Kind == kKindClamp || part.Quantity <= 0 || fitsSomeStock(part)) continue;
        PrintLocalized(kPartLargerThanEveryStock, part.BlockName.c_str(), part.DrawingBox.Width(),
                       part.DrawingBox.Height(), unit, largestW, largestH, unit);
        told = true;
    }
    if (told && !state.JobUnitNamed) PrintLocalized(kJobFileNamesNoUnit, state.CurrentJobPath.c_str(), unit);
}

void ClearDrawingForJob() {
    LeaveDrawingFile();
    EraseAllEntities();
    PurgeAllBlocks();
    EraseAllEntities();
}

}  // namespace

// The unit of a load: the job to be loaded takes the unit its file names, or the unit of the settings when the
// file names none (files written before the unit was kept); a load that fails leaves the job that stays (the
// previous one, or none) in its own.
class UnitOfLoad {
public:
    UnitOfLoad(CNestingState& state, std::int32_t unit) : state_(state) { Set(unit); }
    ~UnitOfLoad() {
        if (!committed_) Set(state_.HasLoadedJob() ? state_.JobUnit : state_.SettingUnit);
    }
    UnitOfLoad(const UnitOfLoad&) = delete;
    UnitOfLoad& operator=(const UnitOfLoad&) = delete;
    void Commit(bool named) {
        committed_ = true;
        state_.JobUnit = state_.Unit;
        state_.JobUnitNamed = named;
    }

private:
    void Set(std::int32_t unit) {
        state_.Unit = unit;
        state_.SetStepsForUnit();
    }
    CNestingState& state_;
    bool committed_ = false;
};

int LoadJobFromFile(CNestingState& state, const std::string& path) {
    SetSysVarString("modemacro", "");
    state.ReadNestingSettings();
    // Everything that can refuse the file is asked before the drawing or the loaded job changes.
    JobFileContents job;
    JobFileProblem problem;
    const bool parsed = ParseNestingJob(path, job, problem);
    // the unit first: the line types, the slide steps and the drawings' scale follow it
    UnitOfLoad unit(state, parsed ? job.Header.Unit.value_or(state.SettingUnit) : state.SettingUnit);
    state.LoadNestingOptions();
    state.LoadNestingLinetypes();
    SetCurrentLayer("0");
    DrawingEnvironmentGuard environment;

    if (!parsed) {
        ReadNestingJob(state, path);  // tells the problem; changes nothing
        return -1;
    }
    DrawingReadCache drawingsRead;  // the load takes the drawings the check read
    if (!DrawingsUsable(job)) {
        return -1;
    }
    // All or nothing: a drawing can still fail while it loads, and then the previous job and its sheet return.
    JobRollback previousJob(state);
    if (ReadNestingJob(state, path) != 0) {
        return -1;
    }

    state.LastFileNesting = path;
    if (host::reg::productKey().exists()) {
        host::reg::productKey().setString("LastFileNesting", path);
    }
    const double edge = LeadingNumberOf(job.Header.EdgeOffsetText);
    const double gap = LeadingNumberOf(job.Header.PartGapText);
    GapsKept fullGaps(state, edge, gap);
    state.HalfPartGap = gap * 0.5;
    state.EdgeGap = edge - gap * 0.5;
    state.SetMaterialName(job.Header.MaterialText);
    state.SetMaterialNumber(job.Header.MaterialNumText);
    state.MaterialDensity = LeadingNumberOf(job.Header.DensityText);
    state.MaterialThickness = LeadingNumberOf(job.Header.ThicknessText);
    state.SaveLastMaterial();

    // The blocks of the previous job go before the new job makes its own of the same names.
    previousJob.DrawingWillChange();
    ClearDrawingForJob();
    state.FreeStockInstances();
    state.FreePartInstances();
    state.ForgetRunResults();
    state.CurrentJobPath = state.LastFileNesting;
    state.PrepareNestDrawing();
    state.RectMode = 1;
    int result = -1;
    if (LoadJobDrawings(state) == 0) {
        BuildInstances(state);
        RememberJobBlockPrints(state);
        result = HasJob(state) ? 0 : -1;
        // a job with nothing to nest on or nothing to nest says so: the job dialog would come back without a word
        if (result != 0) {
            host::ui::messageBox(Localized(state.StockInstanceCount <= 0 ? kJobHasNoStock : kJobHasNoPart), {},
                                 host::ui::MB_OK | host::ui::MB_ICONERROR);
        }
    } else {
        ReleaseJobInstances(state);
    }
    if (result == 0) {
        previousJob.Commit();
        unit.Commit(job.Header.Unit.has_value());
        PrintLocalized(kJobLoaded, path.c_str(), static_cast<int>(state.StockInstanceCount),
                       static_cast<int>(state.PartInstanceCount));
    }
    return result;
}

int LoadJobThroughDialog(CNestingState& state) {
    SetSysVarString("modemacro", "");
    state.ReadNestingSettings();
    COpenDialogNesting dialog;
    dialog.JobFilePath = state.LastFileNesting;
    dialog.EdgeOffsetText = host::sys::formatC("%4.2f", state.EdgeGap);
    dialog.PartGapText = host::sys::formatC("%4.2f", state.HalfPartGap);
    dialog.InstallFolder = state.DirInstall;
    // the offsets above are the loaded job's, in its unit
    dialog.SettingUnit = state.SettingUnit;
    dialog.Unit = state.Unit;
    dialog.UnitNamed = !state.HasLoadedJob() || state.JobUnitNamed;
    dialog.FilesWithoutContours = &state.FilesWithoutContours;
    dialog.OpenFilesWithoutContours = [&state] { CommandOpenFilesWithoutContours(state); };
    if (dialog.doModal() != host::ui::IDOK) {
        return kJobDialogLeft;  // the loaded job and the drawing stay as they were
    }
    // The job's drawing takes the place of a drawing file with unsaved changes only when the user says so.
    if (!host::ed::offerToSaveBeforeReplacing(host::ed::AskAbout::ChangedDrawingFile)) return kJobDialogLeft;
    state.LastFileNesting = dialog.JobFilePath;
    dialog.SaveLastJobPaths();
    return LoadJobFromFile(state, dialog.JobFilePath);
}

void CommandOpenFileNesting(CNestingState& state) { LoadJobThroughDialog(state); }

void CommandStartNesting(CNestingState& state, bool rectangular) {
    SetSysVarString("modemacro", "");
    const std::int64_t start = ElapsedClockMilliseconds();
    while (!HasJob(state)) {
        if (LoadJobThroughDialog(state) == kJobDialogLeft) {
            return;
        }
    }
    // The first sheet takes the drawing's place: a sheet saved as a file and changed since (a cutting path made on
    // sheet1.dxf) keeps its changes only when the user says so. Before, a second run dropped them without a word.
    if (!host::ed::offerToSaveBeforeReplacing(host::ed::AskAbout::ChangedDrawingFile)) return;
    state.TellJobKeepsItsUnit();

    GapsKept fullGaps(state, state.EdgeGap, state.HalfPartGap);
    state.EdgeGap = 0.0;
    state.HalfPartGap = 0.0;
    {
        SetCurrentLayer("0");
        DrawingEnvironmentGuard environment;
        state.RectMode = rectangular ? 1 : 0;
        state.LoadNestingOptions();
        if (rectangular) {
            state.HoleMode = 0;
            PrintLocalized(kPleaseWait);
        } else {
            PrintLocalized(kPleaseWait);
            state.HoleMode = state.UseHole;
        }
        // Ctrl-C at the terminal stops the run at its next placement; the break is taken there, so it cancels
        // none of the questions after the run.
        state.StopRequested = [] { return host::ed::takeUserBreak(); };
        state.KeepRunResult();  // with what was done by hand to the last run's sheets
        RunNesting(state, [&state](int sheet) { ShowSheetProgress(state, sheet); });
        state.StopRequested = nullptr;
        if (!AnyPartPlaced(state)) TellWhyNothingWasPlaced(state);
        std::string elapsed;
        FormatElapsedTime(start, elapsed);
        PrintLocalized(kTimeOfNesting, elapsed.c_str());
        state.BeginRunResult();
        state.ShownSheet = 0;
        DrawNest(state, 0, true);
    }
    ShowNestInfo(state);
    if (!rectangular) {
        state.HoleMode = state.UseHole;
    }
}
