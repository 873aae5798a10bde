// The module's command group "veskNesting": the table of its commands, their registration and their run.
#include "nesting/commands/command_table.h"

#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "cadlib/drawing_environment.h"
#include "cadlib/host_variables.h"
#include "host/db/database.h"
#include "host/ed/command_stack.h"
#include "host/ed/document_commands.h"
#include "nesting/commands/command_messages.h"
#include "nesting/commands/job_commands.h"
#include "nesting/commands/module_commands.h"
#include "nesting/drawings/offset_test_command.h"
#include "nesting/import/cnc_import.h"
#include "nesting/job/job_loader.h"
#include "nesting/geometry/contour_offset.h"
#include "nesting/manual/drawn_sheet.h"
#include "nesting/manual/manual_commands.h"
#include "nesting/manual/placement_warnings.h"
#include "nesting/result/nest_report.h"
#include "nesting/result/sheet_drawing.h"
#include "nesting/result/trim_lines.h"

namespace {

// The host's transparent flag, given to every command of the table except cncOpenFilesDwg.
constexpr int kTransparent = host::ed::CMD_TRANSPARENT;
// The host's session flag, given only to cncOpenFilesDwg, the command that opens the job's
// drawings.
constexpr int kSession = host::ed::CMD_SESSION;

// The trim lines are drawn for the sheet in the drawing: where it holds none of the job's sheets (one opened in a
// new session, of another job, or undone) the user is told why, as the manual part commands tell it, and not that
// no part is placed.
bool TrimLinesMayBeDrawn(CNestingState& state, const char* command) { return ManualCommandMayRun(state, command); }

// Another sheet takes the drawing's place: a drawing saved as a file with changes since (a cutting path made on a
// sheet saved as sheet1.dxf) asks first whether to save them.
bool SheetMayReplaceTheDrawing() {
    // A false answer makes each caller return before the job, its blocks or the drawing change.
    return host::ed::offerToSaveBeforeReplacing(host::ed::AskAbout::ChangedDrawingFile);
}

// The table, in registration order. Global names are "vesk_" and the local name, except TestInt's.
constexpr std::array kCommands{
    NestingCommand{"OpenFileNesting", "vesk_OpenFileNesting", kTransparent, kPlainFrame,
                   [](CNestingState& s) { CommandOpenFileNesting(s); }},
    NestingCommand{"StartNestingAdv", "vesk_StartNestingAdv", kTransparent, kPlainFrame,
                   [](CNestingState& s) { CommandStartNesting(s, false); }},
    NestingCommand{"StartNestingRect", "vesk_StartNestingRect", kTransparent, kPlainFrame,
                   [](CNestingState& s) { CommandStartNesting(s, true); }},
    NestingCommand{"DrawPartNesting", "vesk_DrawPartNesting", kTransparent, kEnvironmentFrame,
                   [](CNestingState& s) {
                       // These are the same steps as NextListNesting. The only difference is the
                       // frame: kEnvironmentFrame keeps the environment but leaves the status line
                       // as it is.
                       if (!SheetMayReplaceTheDrawing()) return;
                       FollowDrawnSheet(s);
                       RestoreJobBlocks(s);
                       ShowNextSheet(s);
                   }},
    NestingCommand{"NestInfo", "vesk_NestInfo", kTransparent, kStatusLineFrame,
                   [](CNestingState& s) {
                       // The report is shown only when NestReportMayShow allows it. The frame has
                       // already emptied modemacro, so a refused report still leaves an empty
                       // status line.
                       if (NestReportMayShow(s)) ShowNestInfo(s);
                   }},
    NestingCommand{"NextListNesting", "vesk_NextListNesting", kTransparent, kSheetFrame,
                   [](CNestingState& s) {
                       // The save question comes first, so declining it leaves the job, its blocks
                       // and the drawing exactly as they were.
                       if (!SheetMayReplaceTheDrawing()) return;
                       FollowDrawnSheet(s);
                       RestoreJobBlocks(s);
                       ShowNextSheet(s);
                   }},
    NestingCommand{"PrevListNesting", "vesk_PrevListNesting", kTransparent, kSheetFrame,
                   [](CNestingState& s) {
                       if (!SheetMayReplaceTheDrawing()) return;
                       FollowDrawnSheet(s);
                       RestoreJobBlocks(s);
                       // This call is the only difference from NextListNesting.
                       ShowPreviousSheet(s);
                   }},
    NestingCommand{"MovePart", "vesk_MovePart", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { MovePlacedPart(s, false, false, true); }},
    NestingCommand{"RotatePart", "vesk_RotatePart", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 0.0); }},
    NestingCommand{"MovePartAuto", "vesk_MovePartAuto", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { MovePlacedPart(s, true, false, true); }},
    NestingCommand{"MovePartAutoInPoint", "vesk_MovePartAutoInPoint", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { MovePlacedPart(s, true, false, false); }},
    NestingCommand{"RotatePartAuto", "vesk_RotatePartAuto", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, true, 0.0); }},
    NestingCommand{"RotatePart180", "vesk_RotatePart180", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 180.0); }},
    NestingCommand{"RotatePart90R", "vesk_RotatePart90R", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, -90.0); }},
    NestingCommand{"RotatePart90L", "vesk_RotatePart90L", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 90.0); }},
    NestingCommand{"RotatePart45R", "vesk_RotatePart45R", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, -45.0); }},
    NestingCommand{"RotatePart45L", "vesk_RotatePart45L", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 45.0); }},
    NestingCommand{"RotatePart30R", "vesk_RotatePart30R", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, -30.0); }},
    NestingCommand{"RotatePart30L", "vesk_RotatePart30L", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 30.0); }},
    NestingCommand{"RotatePart10R", "vesk_RotatePart10R", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, -10.0); }},
    NestingCommand{"RotatePart10L", "vesk_RotatePart10L", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 10.0); }},
    NestingCommand{"RotatePart5R", "vesk_RotatePart5R", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, -5.0); }},
    NestingCommand{"RotatePart5L", "vesk_RotatePart5L", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 5.0); }},
    NestingCommand{"RotatePart1R", "vesk_RotatePart1R", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, -1.0); }},
    NestingCommand{"RotatePart1L", "vesk_RotatePart1L", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { RotatePlacedPart(s, false, 1.0); }},
    NestingCommand{"ErasePart", "vesk_ErasePart", kTransparent, kDrawnSheetFrame,
                   [](CNestingState& s) { ErasePlacedPart(s); }},
    NestingCommand{"InsertPart", "vesk_InsertPart", kTransparent, kPlacingFrame,
                   [](CNestingState& s) { InsertNestPart(s); }},
    NestingCommand{"QueryPart", "vesk_QueryPart", kTransparent, kDrawnSheetFrame,
                   [](CNestingState& s) { QueryPlacedPart(s); }},
    // The contour relation is tested by the geometry's own tests; the developer command is not kept.
    NestingCommand{"TestInt", "vesk_TestInter", kTransparent, kPlainFrame, nullptr},
    NestingCommand{"TTO", "vesk_TTO", kTransparent, kPlainFrame,
                   [](CNestingState& s) { TestContourOffset(s, kOffsetOutward); }},
    NestingCommand{"TTI", "vesk_TTI", kTransparent, kPlainFrame,
                   [](CNestingState& s) { TestContourOffset(s, kOffsetInward); }},
    NestingCommand{"DisplayParts", "vesk_DisplayParts", kTransparent, kPlainFrame,
                   [](CNestingState& s) { CommandDisplayParts(s); }},
    NestingCommand{"ImportCNCDWG", "vesk_ImportCNCDWG", kTransparent, kSheetFrame,
                   [](CNestingState&) { ImportCncFilesToDwg(); }},
    NestingCommand{"ImportCNCACAD", "vesk_ImportCNCACAD", kTransparent, kSheetFrame,
                   [](CNestingState&) { ImportCncIntoDrawing(); }},
    NestingCommand{"LoadNestOptions", "vesk_LoadNestOptions", kTransparent, kPlainFrame,
                   [](CNestingState& s) { CommandLoadNestOptions(s); }},
    NestingCommand{"AddTrimLine", "vesk_AddTrimLine", kTransparent, kPlainFrame,
                   [](CNestingState& s) {
                       // The local name goes to the check so that its refusal names the command
                       // the user typed.
                       if (!TrimLinesMayBeDrawn(s, "AddTrimLine")) return;
                       DrawTrimLine(s, false);
                   }},
    NestingCommand{"AddTrimLineXY", "vesk_AddTrimLineXY", kTransparent, kPlainFrame,
                   [](CNestingState& s) {
                       // These are the same steps as AddTrimLine. The true argument is the only
                       // difference in the drawing step.
                       if (!TrimLinesMayBeDrawn(s, "AddTrimLineXY")) return;
                       DrawTrimLine(s, true);
                   }},
    NestingCommand{"cncOpenFilesDwg", "vesk_cncOpenFilesDwg", kSession, kPlainFrame,
                   [](CNestingState& s) { CommandOpenFilesWithoutContours(s); }},
};

}  // namespace

// The span views the namespace-scope array, which has static storage, so callers may keep it for
// the program's life.
std::span<const NestingCommand> NestingCommandTable() { return kCommands; }

// The drawing environment (layer, colour, snaps, ...) saved before a command's work and put back after it, in the
// drawing the work began in. When the work leaves another drawing current (ImportCNCDWG's drawing of its own, just
// saved), that one is left as it is: the first drawing's environment written into it made it count as changed, and
// the next command that replaces a changed drawing asked to save it.
class EnvironmentKept {
public:
    // The working drawing is taken before the save so that the destructor can tell whether the
    // work left another drawing current.
    EnvironmentKept() : drawing_(host::db::workingDatabase()) { SaveDrawingEnvironment(); }
    ~EnvironmentKept() {
        // When another drawing is current, nothing is restored, and the saved environment is
        // simply dropped.
        if (host::db::workingDatabase() == drawing_) RestoreDrawingEnvironment();
    }
    // A copy would restore the same environment a second time.
    EnvironmentKept(const EnvironmentKept&) = delete;
    EnvironmentKept& operator=(const EnvironmentKept&) = delete;

private:
    // This pointer is only compared with the working database and never read through.
    const host::db::Database* drawing_;
};

void RunNestingCommand(const NestingCommand& command, CNestingState& state) {
    try {
        // The guard lives in an optional, so only frames with keepEnvironment build it. It is
        // destroyed on every way out of the try, including the early returns and an exception, and
        // an exception destroys it before the catch prints.
        std::optional<EnvironmentKept> environment;
        if (command.frame.keepEnvironment) {
            environment.emplace();
        }
        // This happens before the null-work check, so an unbuilt command with this frame would
        // still empty the status line.
        if (command.frame.clearStatusLine) {
            SetSysVarString("modemacro", "");
        }
        // TestInt is the only entry with null work. It prints kCommandComesLater with "TestInt"
        // and runs nothing else.
        if (command.work == nullptr) {
            PrintLocalized(kCommandComesLater, command.localName);
            return;
        }
        // Only kDrawnSheetFrame and kPlacingFrame set onDrawnSheet. When the check refuses, the
        // work does not run, and the check gives its own message.
        if (command.frame.onDrawnSheet && !ManualCommandMayRun(state, command.localName)) {
            return;
        }
        // The poses are taken before the work so that TellPlacementFaults can compare them with
        // where the parts end up. Other frames pass an empty vector and never call TakeDrawnPoses.
        const std::vector<DrawnPose> before = command.frame.tellsPlacement ? TakeDrawnPoses() : std::vector<DrawnPose>{};
        // The work may throw. Anything derived from std::exception ends the command with
        // kCommandFailed, for example "TTO stopped: <what()>".
        command.work(state);
        // When the work throws, this report is skipped, and only the failure line is printed.
        if (command.frame.tellsPlacement) TellPlacementFaults(state, before);
    } catch (const std::exception& e) {
        PrintLocalized(kCommandFailed, command.localName, e.what());
    }
}

// Commands are added in table order, each under kNestingCommandGroup with its global and local
// names and its flags.
void RegisterNestingCommands() {
    for (const NestingCommand& command : kCommands) {
        // The lambda captures a reference to the table entry, which stays valid because kCommands
        // has static storage. NestingState() is called on each run, not once at registration.
        host::ed::commandStack().add({kNestingCommandGroup, command.globalName, command.localName, command.flags,
                                      [&command] { RunNestingCommand(command, NestingState()); }});
    }
}

// Removal uses the same group and global-name pairs that registration added, so each registered
// command is removed once.
void RemoveNestingCommands() {
    for (const NestingCommand& command : kCommands) {
        host::ed::commandStack().remove(kNestingCommandGroup, command.globalName);
    }
}
