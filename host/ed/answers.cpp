// Answers to prompts: from the argument list of the command a module runs, else from the run's input, with the
// transcript showing each prompt and what answered it.
#include "host/ed/answers.h"

#include <algorithm>
#include <utility>

#include "host/ed/command.h"
#include "host/ed/command_frames.h"
#include "host/ed/host_text.h"
#include "host/ed/input.h"
#include "host/ed/sysvars.h"
#include "host/ed/transcript.h"
#include "host/sys/number_text.h"

namespace host::ed {
namespace {

using detail::innermostCommand;


// Only spaces count, so an empty string is blank too; nextAnswer uses this to let an RTSTR of
// spaces answer Enter, as "" does.
bool isBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// An argument as a user would have typed it, for the transcript.
std::string echoText(const db::ResBuf& item) {
    // Numbers print in their shortest form; RTPOINT shows only x and y while RT3DPOINT adds z; an
    // entity name shows its second word in hex, a selection set its first word in decimal, and any
    // other code shows as its number in angle brackets.
    switch (item.code) {
        case db::RTSTR: return item.str();
        case db::RTREAL:
        case db::RTANG:
        case db::RTORINT: return sys::formatShortest(item.real());
        case db::RTSHORT:
        case db::RTLONG:
        case db::RTINT64: return std::to_string(item.integer());
        case db::RTPOINT: {
            const ge::Point3d p = item.point();
            return sys::formatShortest(p.x) + "," + sys::formatShortest(p.y);
        }
        case db::RT3DPOINT: {
            const ge::Point3d p = item.point();
            return sys::formatShortest(p.x) + "," + sys::formatShortest(p.y) + "," + sys::formatShortest(p.z);
        }
        case db::RTENAME:
            return sys::formatC("<Entity name: %llx>", static_cast<unsigned long long>(item.name().word[1]));
        case db::RTPICKS: return sys::formatC("<Selection set: %lld>", static_cast<long long>(item.name().word[0]));
        default: return "<" + std::to_string(item.code) + ">";
    }
}

// Shows the prompt and takes the next line: words left from the command line first, then the input. Nothing is
// echoed yet.
std::optional<std::string> readRaw(std::string_view prompt) {
    // The prompt is printed before either source is tried, so a word left from the command line
    // still appears after the prompt it answers.
    print(prompt);
    auto& words = detail::pendingWords();
    // Words are taken front first, in the order they stood on the command line.
    if (!words.empty()) {
        std::string word = std::move(words.front());
        words.pop_front();
        return word;
    }
    return input().readLine(prompt);
}

void echoTyped(std::string_view line) {
    // Words from the command line were typed on that line, not after this prompt: show them here.
    transcript().appendTyped(line, input().showsTyping());
}

// The input has ended at a prompt: the command that waited is cancelled, and the run will stop with a message.
void noteInputEnd(std::string_view prompt) {
    // Only the first end is recorded for the run's message; each later prompt just counts, and
    // passing kMaxAnswersAfterInputEnd throws InputExhausted, so a command that keeps asking after
    // the end cannot go on without limit.
    detail::InputEnd& end = detail::inputEnd();
    detail::RunningCommand* cmd = innermostCommand();
    if (cmd) detail::noteResult(*cmd, db::RTCAN);
    if (!end.happened) {
        end.happened = true;
        end.command = cmd ? cmd->name : std::string();
        end.prompt = detail::promptForMessage(prompt);
        end.startedAt = cmd ? cmd->startedAt : std::string();
        end.position = input().position();
        return;
    }
    if (++end.answersSince > detail::kMaxAnswersAfterInputEnd) throw detail::InputExhausted();
}

Answer fromInput(std::string_view prompt) {
    Answer answer;
    while (true) {
        // This must be read before readRaw, which pops the word and may leave the deque empty.
        const bool fromWords = !detail::pendingWords().empty();
        std::optional<std::string> line = readRaw(prompt);
        if (!line) {
            noteInputEnd(prompt);
            answer.kind = Answer::Kind::EndOfInput;
            return answer;
        }
        if (isOptionalBoxAnswer(*line)) {
            // Meant for a message box that did not come: passed over, and the prompt takes the next line.
            if (fromWords) transcript().appendTyped(*line, false);
            else echoTyped(*line);
            print("\n(No message box shows: the optional answer is passed over.)");
            print(prompt);
            continue;
        }
        // The unwrapped text then goes through every check below, so it can still be a cancel
        // token, a "'" line or Enter.
        if (auto optional = optionalAnswer(*line)) line = std::string(*optional);
        if (isCancelToken(*line)) {
            // The transcript shows the localized cancel text, not the token as typed.
            transcript().appendTyped(localized(kCancelEchoText), false);
            if (detail::RunningCommand* cmd = innermostCommand()) detail::noteResult(*cmd, db::RTCAN);
            answer.kind = Answer::Kind::Cancel;
            return answer;
        }
        // Command-line words are shown without the input's typing flag; they were typed on the
        // earlier line.
        if (fromWords) {
            transcript().appendTyped(*line, false);
        } else {
            echoTyped(*line);
        }
        // A lone "'" has size 1 and answers Value. Otherwise, once the transparent command
        // returns, the same prompt loops, unless that command met the end of the input, which ends
        // this prompt too.
        if (line->size() > 1 && line->front() == '\'') {
            detail::runTransparentCommand(std::string_view(*line).substr(1));
            if (detail::inputEnd().happened) {
                noteInputEnd(prompt);
                answer.kind = Answer::Kind::EndOfInput;
                return answer;
            }
            if (const detail::RunningCommand* cmd = innermostCommand())
                print("\nResuming " + cmd->name + " command.");
            continue;
        }
        // Recorded only for lines that become Enter or Value, so retryFromInput can name the
        // refused line and its place.
        detail::lastTypedAnswer() = {*line, input().position()};
        if (line->empty()) {
            answer.kind = Answer::Kind::Enter;
        } else {
            answer.kind = Answer::Kind::Value;
            answer.value = db::ResBuf(db::RTSTR, std::move(*line));
        }
        return answer;
    }
}

}  // namespace

Answer nextAnswer(std::string_view prompt, WhenArgumentsEnd whenEnd) {
    detail::RunningCommand* cmd = innermostCommand();
    // std::exchange reads and clears the flag together, so one retryFromInput call sends exactly
    // one prompt to the input.
    const bool retry = std::exchange(detail::retryingFromInput(), false);
    if (!cmd || !cmd->arguments || retry) return fromInput(prompt);

    detail::ArgumentList& list = *cmd->arguments;
    // Once ended, the list stays ended; later prompts of the same command get EndOfArguments
    // without looking at the items again.
    if (!list.ended && list.next < list.items.size() && list.items[list.next].code != db::RTNONE) {
        db::ResBuf item = list.items[list.next++];
        // The pause token uses up its item, and the answer comes from the input instead.
        if (item.code == db::RTSTR && item.str() == kPauseToken) return fromInput(prompt);
        if (getShort("CMDECHO", 1) != 0) {
            print(prompt);
            transcript().appendTyped(echoText(item), false);
        }
        Answer answer;
        answer.fromArguments = true;
        if (item.code == db::RTSTR && isBlank(item.str())) {
            answer.kind = Answer::Kind::Enter;
        } else {
            answer.kind = Answer::Kind::Value;
            answer.value = std::move(item);
        }
        return answer;
    }
    list.ended = true;
    // With EndSelection the command is not marked and goes on past its selection.
    if (whenEnd == WhenArgumentsEnd::CancelCommand) detail::noteResult(*cmd, db::RTCAN);
    Answer answer;
    answer.kind = Answer::Kind::EndOfArguments;
    answer.fromArguments = true;
    return answer;
}

void retryFromInput(std::string_view complaint) {
    // The flag is set at a terminal too; only a non-interactive run goes on to stop the script.
    detail::retryingFromInput() = true;
    if (input().isInteractive()) return;
    // Outer newlines, spaces and trailing periods are trimmed and inner newlines become spaces:
    // "\nNo such layer.\nTry again." becomes "No such layer. Try again".
    std::string why(complaint);
    while (!why.empty() && (why.front() == '\n' || why.front() == ' ')) why.erase(0, 1);
    while (!why.empty() && (why.back() == '.' || why.back() == ' ' || why.back() == '\n')) why.pop_back();
    std::replace(why.begin(), why.end(), '\n', ' ');
    const detail::TypedAnswer& refused = detail::lastTypedAnswer();
    // The place prefix is left out when no position was recorded.
    stopScript((refused.position.empty() ? std::string() : refused.position + ": ") + "the answer \"" + refused.text +
               "\" is refused" + (why.empty() ? std::string() : ": " + why));
}

bool answeringFromArguments() {
    const detail::RunningCommand* cmd = innermostCommand();
    // A transparent command runs with no list, so inside one this answers false even while a
    // module's list is being answered beneath it.
    return cmd && cmd->arguments && !cmd->arguments->ended;
}

// Unlike a prompt's reading, no cancel, optional-answer or "'" handling is done, and
// lastTypedAnswer is left as it was.
std::optional<std::string> readInputLine(std::string_view prompt) {
    const bool fromWords = !detail::pendingWords().empty();
    std::optional<std::string> line = readRaw(prompt);
    if (!line) {
        noteInputEnd(prompt);
        return std::nullopt;
    }
    if (fromWords) {
        transcript().appendTyped(*line, false);
    } else {
        echoTyped(*line);
    }
    return line;
}

void stopScript(std::string why) {
    if (input().isInteractive()) return;
    // Only the first reason is kept, and an empty one gets a default; clearing the words and
    // abandoning the input makes every later reader meet the end of the input.
    if (detail::scriptStop().empty()) detail::scriptStop() = why.empty() ? std::string("the script stopped") : why;
    detail::pendingWords().clear();
    input().abandonRest();
}

bool scriptStopped() {
    return !detail::scriptStop().empty();
}

void giveBackInputLine(std::string line) {
    // Pushed to the front, it is read before any words still waiting and before the input.
    detail::pendingWords().push_front(std::move(line));
}

}  // namespace host::ed
