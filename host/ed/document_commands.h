// The host's commands for drawings as a whole: NEW, OPEN, QSAVE, SAVEAS, CLOSE, and QUIT, which ends the session.
#pragma once

namespace host::ed {

// The group the document commands are registered in.
inline constexpr const char* kDocumentCommandGroup = "HOSTDOCUMENTS";

// Adds the document commands to the command stack (again: replaces them). Their answers:
//   NEW                       a new drawing, current
//   OPEN    file name         the drawing opened as one more document, current (a failure says why)
//   QSAVE   [file name]       saves the current drawing to its file; a new drawing asks for a name first
//   SAVEAS  file name         saves the current drawing to that file, which it then belongs to
//   CLOSE   [Yes/No]          closes the current drawing; a changed one asks "Save changes to ...? [Yes/No]"
//                             first (Enter is Yes; Yes on a new drawing asks for a name)
//   QUIT                      ends the command loop: cadhost then saves what --save asks and stops
// A save that would write over a file other than the drawing's own asks "<name> already exists. Replace it?
// [Yes/No] <No>: " first; Enter (No) keeps that file and the drawing is not saved (QUIT and CLOSE then stay).
// File names are whole answers: spaces in them are kept. Enter or Esc at a file-name prompt cancels.
void registerDocumentCommands();

// Which changed drawings a command that puts other content in place of the current drawing's asks about.
enum class AskAbout {
    AnyChangedDrawing,    // every drawing with unsaved changes (a program imported into it)
    ChangedDrawingFile,   // a drawing that belongs to a file and has unsaved changes (generated sheets are shown
                          // again from their job; what was done to a sheet saved as a file is the user's)
};
// Before such a command replaces the drawing's content (an imported program, a job's or a sheet's drawing): a
// changed drawing asks "Save changes to <title>? [Yes/No/Cancel] <Yes>: " as CLOSE does (Yes saves it, a new
// drawing asking for a name; No drops the changes). Answers whether the command may go on: false after Cancel,
// Esc, the end of the input, or a save that failed (the command is then cancelled, the drawing untouched).
bool offerToSaveBeforeReplacing(AskAbout which);

}  // namespace host::ed
