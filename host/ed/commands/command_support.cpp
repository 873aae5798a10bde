// What the host commands share: registration, selections, small questions, failure messages.
#include "host/ed/commands/command_support.h"

#include "host/ed/answers.h"
#include "host/ed/command.h"
#include "host/ed/command_frames.h"
#include "host/ed/command_stack.h"
#include "host/ed/commands/host_commands.h"
#include "host/ed/prompt_parse.h"
#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "host/ed/transcript.h"
#include "host/sys/number_text.h"

namespace host::ed::commands {

void addHostCommand(const char* name, int flags, std::function<void()> body) {
    commandStack().add({kHostCommandGroup, name, name, flags, std::move(body)});
}

db::Database* drawing() {
    // When there is no working database, fail() prints the message and marks the command, and the
    // null is still answered. Each caller must test for it and return.
    db::Database* db = db::workingDatabase();
    if (!db) fail("No drawing is open.");
    return db;
}

void fail(std::string_view message) {
    // Marking the result does not stop the command. The caller still has to return after calling
    // fail().
    print("\n" + std::string(message));
    setCommandResult(db::RTERROR);
}

bool runByModule() {
    // Only the innermost running command is asked, so a nested command's source decides. With no
    // running command, the answer is false.
    const detail::RunningCommand* cmd = detail::innermostCommand();
    return cmd && cmd->arguments;
}

std::optional<std::vector<db::ObjectId>> selectObjects() {
    db::EntityName set;
    // The selection prompt is given an empty mode and no points or filter.
    if (ssGet("", nullptr, nullptr, nullptr, set) != db::RTNORM) return std::nullopt;
    std::vector<db::ObjectId> ids = selectionIds(set);
    // The set is freed as soon as its ids are read, before the empty test. A selection that yields
    // no ids answers nullopt, just as a cancel does.
    ssFree(set);
    if (ids.empty()) return std::nullopt;
    return ids;
}

bool answered(int status) { return status == db::RTNORM; }

std::optional<std::string> askKeyword(std::string_view prompt, std::string_view keywords,
                                      std::string_view defaultKeyword) {
    initGet(0, keywords);
    std::string keyword;
    const int status = getKeyword(prompt, keyword);
    // Enter gives the default keyword, even when that keyword is not in the offered list. Every
    // other status other than RTNORM gives nullopt.
    if (status == db::RTNONE) return std::string(defaultKeyword);
    if (status != db::RTNORM) return std::nullopt;
    return keyword;
}

std::optional<bool> askYesNo(std::string_view prompt, bool defaultYes) {
    // The keyword list gives local names, then global ones after the underscore. Any answer other
    // than "Yes" counts as No.
    const auto keyword = askKeyword(prompt, "Yes No _Yes No", defaultYes ? "Yes" : "No");
    if (!keyword) return std::nullopt;
    return *keyword == "Yes";
}

namespace {

// The loop of the checked questions: `take` turns an answer into a value or refuses it.
template <class T>
Checked<T> askUntilTaken(std::string_view prompt, std::string_view complaint,
                         const std::function<std::optional<T>(const db::ResBuf&)>& take) {
    while (true) {
        // Asked through nextAnswer, not the typed prompts: whether a refused answer fails the command or is asked
        // again depends on where that answer came from (an argument, or the user through a pause token).
        const Answer answer = nextAnswer(prompt);
        // Enter is passed back for the caller to give it a meaning. Every other kind of answer
        // that is not a value, such as a cancel or the end of the input, answers RTCAN.
        if (answer.kind == Answer::Kind::Enter) return {db::RTNONE, {}};
        if (answer.kind != Answer::Kind::Value) return {db::RTCAN, {}};
        if (std::optional<T> value = take(answer.value)) return {db::RTNORM, *value};
        // An argument list cannot be asked again, so a refused argument fails the command. A
        // refused answer from the user prints the complaint and loops back for another.
        if (answer.fromArguments) {
            fail(complaint);
            return {db::RTERROR, {}};
        }
        print("\n" + std::string(complaint));
        retryFromInput(complaint);
    }
}

}  // namespace

Checked<double> askNumberChecked(std::string_view prompt, std::string_view complaint,
                                 const std::function<std::optional<double>(const db::ResBuf&)>& take) {
    return askUntilTaken<double>(prompt, complaint, take);
}

Checked<ge::Point3d> askPointChecked(std::string_view prompt, const ge::Point3d& relativeTo,
                                     std::string_view complaint,
                                     const std::function<bool(const ge::Point3d&)>& accept) {
    return askUntilTaken<ge::Point3d>(prompt, complaint, [&](const db::ResBuf& rb) -> std::optional<ge::Point3d> {
        std::optional<ge::Point3d> p;
        // Picked points (2D or 3D) are taken as they come. Typed text is parsed relative to
        // `relativeTo`, and any other result code is refused. `accept` judges both kinds alike.
        if (rb.code == db::RTPOINT || rb.code == db::RT3DPOINT) p = rb.point();
        else if (rb.code == db::RTSTR) p = detail::parsePoint(rb.str(), relativeTo);
        if (p && accept(*p)) return p;
        return std::nullopt;
    });
}

std::optional<int> askIntInRange(std::string_view prompt, int lo, int hi, int fallback) {
    // For example, lo=1 and hi=10 give "Requires an integer between 1 and 10.".
    const std::string complaint =
        "Requires an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".";
    const Checked<double> answer = askNumberChecked(prompt, complaint, [&](const db::ResBuf& rb) {
        std::optional<double> value;
        // Only integer codes and integer text are taken. A real is refused, as is text like "3.5",
        // since parseInteger must succeed on the trimmed text.
        if (rb.code == db::RTSHORT || rb.code == db::RTLONG) {
            value = double(rb.integer());
        } else if (rb.code == db::RTSTR) {
            const auto parsed = sys::parseInteger(detail::trimSpaces(rb.str()));
            if (parsed.ok()) value = double(parsed.value);
        }
        // A value outside [lo, hi] is refused. For example, with hi=10 an answer of 12 is refused
        // and the question is asked again.
        if (value && (*value < lo || *value > hi)) value.reset();
        return value;
    });
    // The fallback on Enter is not checked against the range.
    if (answer.status == db::RTNONE) return fallback;
    if (answer.status != db::RTNORM) return std::nullopt;
    // The conversion is exact, because the value always came from an integer.
    return int(answer.value);
}

std::string counted(std::size_t n, std::string_view singular, std::string_view plural) {
    // For example, n=1 gives "1 block", and n=0 gives "0 blocks".
    return std::to_string(n) + " " + std::string(n == 1 ? singular : plural);
}

}  // namespace host::ed::commands
