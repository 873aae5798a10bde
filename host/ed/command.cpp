// Running commands: the command prompt's loop, commands typed by name, commands run by modules with their
// answers, transparent commands, the undo step of each command, and the stop of a run whose input ran out.
#include "host/ed/command.h"

#include <optional>
#include <sstream>

#include "host/db/database.h"
#include "host/db/tables.h"
#include "host/dxf/dxf_file.h"
#include "host/ed/answers.h"
#include "host/ed/command_frames.h"
#include "host/ed/command_stack.h"
#include "host/ed/documents.h"
#include "host/ed/host_text.h"
#include "host/ed/input.h"
#include "host/ed/sysvars.h"
#include "host/ed/transcript.h"
#include "host/ed/undo_hooks.h"
#include "host/sys/number_text.h"
#include "host/sys/text_case.h"

namespace host::ed {
namespace detail {

std::vector<RunningCommand*>& runningCommands() {
    static std::vector<RunningCommand*> commands;
    return commands;
}

RunningCommand* innermostCommand() {
    auto& commands = runningCommands();
    return commands.empty() ? nullptr : commands.back();
}

void noteResult(RunningCommand& command, int status) {
    auto rank = [](int s) { return s == db::RTERROR ? 2 : s == db::RTCAN ? 1 : 0; };
    if (rank(status) > rank(command.result)) command.result = status;
}

InputEnd& inputEnd() {
    static InputEnd end;
    return end;
}

std::string& scriptStop() {
    static std::string why;
    return why;
}

std::deque<std::string>& pendingWords() {
    static std::deque<std::string> words;
    return words;
}

bool& retryingFromInput() {
    static bool retrying = false;
    return retrying;
}

TypedAnswer& lastTypedAnswer() {
    static TypedAnswer answer;
    return answer;
}

std::string promptForMessage(std::string_view prompt) {
    while (!prompt.empty() && (prompt.front() == '\n' || prompt.front() == '\r')) prompt.remove_prefix(1);
    while (!prompt.empty() && (prompt.back() == ' ' || prompt.back() == '\n' || prompt.back() == '\r'))
        prompt.remove_suffix(1);
    return std::string(prompt);
}

}  // namespace detail

namespace {

using detail::RunningCommand;


// The state of the command prompt between commands.
struct PromptState {
    std::string lastCommand;  // what Enter on an empty line repeats
    bool quit = false;
};
PromptState& promptState() {
    static PromptState state;
    return state;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The typed name without its "_" and "." prefixes, in capitals, as the host's messages show it.
std::string shownName(std::string_view typed) {
    while (!typed.empty() && (typed.front() == '_' || typed.front() == '.')) typed.remove_prefix(1);
    return sys::upperCase(typed);
}

const CommandInfo* lookupOrComplain(std::string_view typed) {
    const CommandInfo* info = commandStack().lookup(typed);
    if (!info)
        print("\n" + sys::formatC(std::string(localized(kUnknownCommandText)).c_str(), shownName(typed).c_str()));
    return info;
}

// Makes the command one undo step of the drawing that is the working one when it starts (or part of the step of
// the command that runs it), and ends that step on every way out, in that drawing even when the command switched
// to another one or closed it.
//
// A command that leaves the drawing as it was does not mark it changed: when the drawing held no unsaved change at
// the start of the step, its text is kept, and the mark is taken off again at the end when the drawing's text is
// still the same (commands that open objects to read them for write, or write back what they read, left QUIT and
// CLOSE asking to save a drawing nothing had changed).
class CommandStep {
    // The drawing's text as a save would write it, without the next free handle: an object made and erased again
    // by the command (a simulation's temporary marks) uses up a handle and changes nothing the file holds.
    static std::string drawingText(const db::Database& db) {
        std::string text = dxf::writeDxfText(db);
        constexpr std::string_view kSeed = "$HANDSEED";
        std::size_t at = text.find(kSeed);
        for (int lineEnds = 0; at != std::string::npos && lineEnds < 2; ++lineEnds) at = text.find('\n', at + 1);
        if (at != std::string::npos) {
            const std::size_t end = text.find('\n', at + 1);
            if (end != std::string::npos) text.erase(at + 1, end - at - 1);
        }
        return text;
    }

    // Whether a layout holds a live entity made since the handle `seed` was the next to give. Such an entity is
    // written with a handle the drawing did not hold before, so the drawing's text has changed; this spares
    // writing the whole drawing again after a command that drew something (most of them). Only the ends of the
    // lists are looked at, where new entities are appended; "no" leaves the answer to the text.
    static bool addedLiveEntity(const db::Database& db, db::Handle seed) {
        for (db::ObjectId layout : {db.modelSpaceId(), db.paperSpaceId()}) {
            const auto* block = db::objectCast<const db::BlockTableRecord*>(db.peek(layout));
            if (!block) continue;
            const std::vector<db::ObjectId>& list = block->entityList();
            for (auto it = list.rbegin(); it != list.rend() && it->handle().value >= seed.value; ++it) {
                const db::DbObject* entity = db.peek(*it);
                if (entity && !entity->isErased()) return true;
            }
        }
        return false;
    }

public:
    explicit CommandStep(int flags) {
        db::Database* db = (flags & CMD_NOUNDOMARKER) ? nullptr : db::workingDatabase();
        if (!db) return;
        serial_ = db->serial();
        owns_ = !db->inUndoStep();
        db->beginUndoStep();
        stepsAtStart_ = db->undoableSteps();
        if (owns_ && !db->isModified()) {
            textAtStart_ = drawingText(*db);
            seedAtStart_ = db->handSeed();
        }
    }
    ~CommandStep() {
        db::Database* db = database();
        if (!db) return;
        db->endUndoStep();
        if (textAtStart_ && db->isModified() && !addedLiveEntity(*db, seedAtStart_) &&
            drawingText(*db) == *textAtStart_)
            db->clearModified();
    }
    CommandStep(const CommandStep&) = delete;
    CommandStep& operator=(const CommandStep&) = delete;

    // Takes back what the step did so far, when this command owns the step. Answers what happened, for the
    // message; "" when there was nothing to take back.
    std::string undo() {
        db::Database* db = database();
        if (!db || !owns_ || db->undoableSteps() <= stepsAtStart_) return {};
        const db::Status s = db->undo(1);
        if (s == db::Status::Ok) return " Its changes were undone.";
        return std::string(" Its changes could not be undone: ") + db::statusText(s) + ".";
    }

    // Takes back what the step did so far for a command that turned out to do nothing (takeBackCommand).
    bool takeBack() {
        db::Database* db = database();
        if (!db || !owns_) return false;
        if (db->undoableSteps() > stepsAtStart_ && db->undo(1) != db::Status::Ok) return false;
        if (textAtStart_) db->clearModified();
        return true;
    }

private:
    db::Database* database() const { return serial_ ? db::databaseBySerial(serial_) : nullptr; }

    std::uint64_t serial_ = 0;
    bool owns_ = false;
    int stepsAtStart_ = 0;
    std::optional<std::string> textAtStart_;  // the drawing's text when it held no unsaved change at the start
    db::Handle seedAtStart_;                   // the next handle to give then
};

// Runs one command with its answers from `arguments` (command()) or from the input (nullptr), and answers its
// result. Nothing thrown by the body passes this point.
int execute(const CommandInfo& found, detail::ArgumentList* arguments) {
    const CommandInfo info = found;  // the stack may change while the command runs
    RunningCommand frame;
    frame.name = sys::upperCase(info.globalName);
    frame.flags = info.flags;
    frame.module = info.module;
    frame.arguments = arguments;
    frame.startedAt = input().position();

    auto& running = detail::runningCommands();
    running.push_back(&frame);
    detail::retryingFromInput() = false;
    std::string failure;
    {
        CommandStep step(info.flags);
        frame.takeBack = [&step] { return step.takeBack(); };
        try {
            info.body();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "an exception of unknown type";
        }
        // Only a command that threw has its step taken back: one that reports a failure itself has decided what
        // to leave, and one that was cancelled keeps what it finished (a host keeps the lines drawn before Esc).
        if (!failure.empty()) {
            const std::string undone = step.undo();
            print("\nThe command " + frame.name + " failed: " + failure + "." + undone);
            detail::noteResult(frame, db::RTERROR);
        }
    }
    frame.takeBack = nullptr;
    running.pop_back();
    detail::retryingFromInput() = false;
    return frame.result;
}

std::string_view firstWord(std::string_view line) {
    return line.substr(0, line.find_first_of(" \t"));
}

// Splits the words after the command name at spaces; they answer the command's first prompts.
std::string_view takeWords(std::string_view line) {
    const std::size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return line;
    std::istringstream rest{std::string(line.substr(space + 1))};
    for (std::string word; rest >> word;) detail::pendingWords().push_back(word);
    return line.substr(0, space);
}

// The last line with text in what was printed from `from` on (a failed command's own message), "" when none.
std::string lastLinePrinted(const std::string& text, std::size_t from) {
    if (from > text.size()) from = 0;
    std::string_view rest(text);
    rest.remove_prefix(from);
    while (!rest.empty()) {
        const std::size_t end = rest.find_last_not_of("\r\n \t");
        if (end == std::string_view::npos) return {};
        rest = rest.substr(0, end + 1);
        const std::size_t start = rest.find_last_of("\r\n");
        std::string_view lastLine = start == std::string_view::npos ? rest : rest.substr(start + 1);
        if (!lastLine.empty()) return std::string(lastLine);
    }
    return {};
}

// Runs a line typed at the command prompt. `unknown` tells whether the name was unknown.
int runTyped(std::string_view line, bool* unknown) {
    if (unknown) *unknown = false;
    line = trimmed(line);
    std::string repeated;
    if (line.empty()) {
        if (promptState().lastCommand.empty()) return db::RTNORM;
        repeated = promptState().lastCommand;
        line = repeated;
    }
    if (line.front() == '\'') line.remove_prefix(1);
    const std::string_view name = takeWords(line);
    const CommandInfo* info = lookupOrComplain(name);
    if (!info) {
        detail::pendingWords().clear();
        if (unknown) *unknown = true;
        return db::RTERROR;
    }
    if (!(info->flags & CMD_NOHISTORY)) promptState().lastCommand = std::string(name);
    const int result = execute(*info, nullptr);
    auto& words = detail::pendingWords();
    if (!words.empty()) {
        std::string unused;
        for (const std::string& w : words) unused += (unused.empty() ? "" : " ") + w;
        print("\nThe rest of the command line was not used: " + unused);
        words.clear();
    }
    return result;
}

// Ends of the input in a row, each followed by QUIT cancelled, after which the terminal counts as gone: a person
// presses Ctrl-D a few times, a terminal that keeps answering "nothing" without a hang-up would loop for ever.
constexpr int kMaxEndsInARow = 50;
int& endsInARow() {
    static int n = 0;
    return n;
}

// The end of the input at a person's terminal (Ctrl-D) that is still there: the session leaves as QUIT does,
// asking about each unsaved drawing first. A script's end, piped input's end and a terminal that was hung up end
// the run as they are: nobody is there to answer.
bool endsAsQuit() {
    return input().isTerminal() && !input().isGone() && endsInARow() < kMaxEndsInARow;
}

void quitAtEndOfInput() {
    ++endsInARow();
    detail::inputEnd() = {};
    runTyped("_.QUIT", nullptr);
    // Ctrl-D at QUIT's own question cancels it, as Esc does: the person is back at the command prompt.
    detail::inputEnd() = {};
}

}  // namespace

namespace detail {

void runTransparentCommand(std::string_view typed) {
    // Words after the name ("'ZOOM E") answer the transparent command; those it does not use are dropped. No
    // other words are waiting: a line is read from the input only when the words of the last one are used up.
    const std::string_view name = takeWords(trimmed(typed));
    const CommandInfo* info = lookupOrComplain(name);
    if (info && !(info->flags & CMD_TRANSPARENT)) {
        print("\n** That command may not be invoked transparently **");
        info = nullptr;
    }
    if (info) execute(*info, nullptr);
    pendingWords().clear();
}

}  // namespace detail

int command(const db::ResBufList& args) {
    detail::ArgumentList list;
    list.items = args;
    int result = db::RTNORM;
    bool ranOne = false;
    while (!list.ended && list.next < list.items.size() && list.items[list.next].code != db::RTNONE) {
        const db::ResBuf& head = list.items[list.next++];
        if (head.code != db::RTSTR) {
            print("\nA command name was expected in the argument list, not an item of type " +
                  std::to_string(head.code) + ".");
            return db::RTERROR;
        }
        std::string_view name = trimmed(head.str());
        if (name.empty()) continue;  // Enter between commands
        if (name.front() == '\'') name.remove_prefix(1);
        const CommandInfo* info = lookupOrComplain(name);
        if (!info) return db::RTERROR;
        ranOne = true;
        result = execute(*info, &list);
        if (result != db::RTNORM) return result;
    }
    if (!ranOne && (args.empty() || args.front().code != db::RTSTR)) {
        print("\nA command needs its name as the first item of the argument list.");
        return db::RTERROR;
    }
    return result;
}

int runTypedCommand(std::string_view line) {
    return runTyped(line, nullptr);
}

bool runCommandLoop(std::string* stopReason) {
    promptState().quit = false;
    detail::inputEnd() = {};
    detail::scriptStop().clear();
    detail::pendingWords().clear();
    auto stop = [&](std::string reason) {
        if (stopReason) *stopReason = std::move(reason);
        promptState().quit = false;
        return false;
    };
    bool interruptedAtIdle = false;  // the last line at the command prompt was Ctrl-C
    endsInARow() = 0;
    while (!promptState().quit) {
        std::optional<std::string> line;
        print(localized(kCommandPromptText));
        line = input().readLine(kCommandPrompt);
        if (!line && !detail::scriptStop().empty()) return stop(detail::scriptStop() + "; the script stops here");
        if (!line && endsAsQuit()) {
            quitAtEndOfInput();
            continue;
        }
        if (!line) break;  // the input ends at the command prompt: the run is done
        const std::string position = input().position();
        if (isCancelToken(*line)) {
            transcript().appendTyped(localized(kCancelEchoText), false);
            // Ctrl-C twice with nothing running leaves, as QUIT does (it asks about unsaved drawings).
            if (input().lastWasInterrupt() && interruptedAtIdle) {
                interruptedAtIdle = false;
                runTyped("_.QUIT", nullptr);
            } else if (input().lastWasInterrupt()) {
                interruptedAtIdle = true;
                print("\n(Press Ctrl-C again to leave, or type QUIT.)");
            }
            continue;
        }
        interruptedAtIdle = false;
        endsInARow() = 0;
        transcript().appendTyped(*line, input().showsTyping());
        if (optionalAnswer(*line)) {
            // An answer to a question that was not asked this time: nothing to do.
            print("\n(Nothing asks: the optional answer is passed over.)");
            continue;
        }
        bool unknown = false;
        const std::size_t printedBefore = transcript().text().size();
        const int result = runTyped(*line, &unknown);
        if (!detail::scriptStop().empty()) return stop(detail::scriptStop() + "; the script stops here");
        const detail::InputEnd& end = detail::inputEnd();
        if (end.happened && endsAsQuit()) {
            // Ctrl-D at a prompt or in a dialog: the waiting command was cancelled; now the session asks to leave.
            quitAtEndOfInput();
            continue;
        }
        // The terminal is gone. Piped input that ends inside a command is a script cut short: the command did
        // not do its work (a program dialog left unanswered wrote no program), so the run stops as a script's
        // would, and --save saves nothing.
        if (end.happened && input().isTerminal()) break;
        if (end.happened) {
            std::string reason = end.position + ": the input ended while ";
            reason += end.command.empty() ? std::string("a prompt") : end.command;
            if (!end.command.empty() && end.startedAt != end.position)
                reason += " (started at " + end.startedAt + ")";
            reason += " waited for an answer to \"" + end.prompt + "\"";
            return stop(std::move(reason));
        }
        if (unknown && !input().isInteractive())
            return stop(position + ": unknown command \"" + shownName(firstWord(trimmed(*line))) +
                        "\"; the script stops here");
        // A command of a script that failed (an OPEN of a drawing that is not there, an INSERT of a block the
        // drawing lacks, a command that refused its work) stops the script: the lines after it count on what it
        // was to do. Before, a failed OPEN went on with the drawing already open and the lines after it wrote
        // that drawing's program under the other name and saved over it.
        if (result == db::RTERROR && !input().isInteractive()) {
            const std::string said = lastLinePrinted(transcript().text(), printedBefore);
            return stop(position + ": " + shownName(firstWord(trimmed(*line))) + " failed" +
                        (said.empty() ? std::string() : " (\"" + said + "\")") + "; the script stops here");
        }
    }
    promptState().quit = false;
    return true;
}

std::optional<std::string> takeTypedWord() {
    auto& words = detail::pendingWords();
    if (words.empty()) return std::nullopt;
    std::string word = std::move(words.front());
    words.pop_front();
    return word;
}

void requestQuit() {
    promptState().quit = true;
}

bool takeBackCommand() {
    RunningCommand* cmd = detail::innermostCommand();
    if (!cmd || !cmd->takeBack || !cmd->takeBack()) return false;
    // The modules that keep state beside the drawing read it again from what the drawing holds now.
    if (Document* doc = documents().current())
        tellUndoHooks({UndoDirection::Undo, 1, doc, false});
    return true;
}

void setCommandResult(int status) {
    if (RunningCommand* cmd = detail::innermostCommand()) detail::noteResult(*cmd, status);
}

std::string runningCommandNames() {
    std::string names;
    for (const RunningCommand* c : detail::runningCommands()) {
        if (!names.empty()) names += '\'';
        names += c->name;
    }
    return names;
}

bool isQuietCommand() {
    const RunningCommand* cmd = detail::innermostCommand();
    return cmd && cmd->arguments && getShort("CMDECHO", 1) == 0;
}

bool isCommandActive() {
    return !detail::runningCommands().empty();
}

bool isModuleCommandRunning(const app::Module* module) {
    if (!module) return false;
    for (const RunningCommand* c : detail::runningCommands()) {
        if (c->module == module) return true;
    }
    return false;
}

}  // namespace host::ed
