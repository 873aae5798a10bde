// The module's command group: every command with its names, flags, the frame it runs in and its work.
#pragma once

#include <span>

#include "nesting/frame/nesting_state.h"

// The group all the module's commands are registered in.
inline constexpr const char* kNestingCommandGroup = "veskNesting";

// The steps around a command's work.
struct NestingFrame {
    bool clearStatusLine;  // "modemacro" emptied before the work
    bool keepEnvironment;  // the work runs between SaveDrawingEnvironment and RestoreDrawingEnvironment
    // A manual part command: it works on the sheet in the drawing, and first makes the job follow that sheet (or
    // says why it cannot work there).
    bool onDrawnSheet;
    // A command that places parts by hand: what it placed over another part or off the stock is told after it.
    bool tellsPlacement;
};
// The job's own commands (the dialog, the runs, the test and trim-line commands): the work alone.
inline constexpr NestingFrame kPlainFrame{false, false, false, false};
// The sheet's report: the status line emptied first.
inline constexpr NestingFrame kStatusLineFrame{true, false, false, false};
// Drawing the parts of the job: the drawing environment kept around the work.
inline constexpr NestingFrame kEnvironmentFrame{false, true, false, false};
// Paging through the sheets and the CNC imports: the status line emptied and the environment kept.
inline constexpr NestingFrame kSheetFrame{true, true, false, false};
// A manual command that looks at or takes away a part of the sheet in the drawing.
inline constexpr NestingFrame kDrawnSheetFrame{true, true, true, false};
// A manual command that moves, turns or adds a part of the sheet in the drawing, and tells what it placed badly.
inline constexpr NestingFrame kPlacingFrame{true, true, true, true};

// One command of the group.
struct NestingCommand {
    const char* localName;   // what the user types
    const char* globalName;  // the language-independent name
    int flags;               // the host's command flags
    NestingFrame frame;      // the steps around the work
    void (*work)(CNestingState& state);  // null for a command that comes in a later version
};

// The group's commands, in the order they are registered.
std::span<const NestingCommand> NestingCommandTable();

// Runs a command on the module's state: its work inside its frame; a command whose work is not built says so in
// one line. An error that escapes the work is told on the command line and ends the command.
void RunNestingCommand(const NestingCommand& command, CNestingState& state);

// Adds every command of the table to the host's command stack; removes them again.
void RegisterNestingCommands();
void RemoveNestingCommands();
