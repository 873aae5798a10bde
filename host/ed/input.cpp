// Input sources: script files and texts, the terminal, and the one source of the run.
#include "host/ed/input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "host/ed/command_frames.h"
#include "host/sys/encoding.h"
#include "host/sys/file_read.h"
#include "host/sys/text_case.h"

namespace host::ed {
namespace {

// The terminal keeps this many lines of history; older ones are dropped.
constexpr std::size_t kMaxHistory = 1000;
// A script line starting with this is a comment and is dropped as it is read, but it still counts
// in the line numbers position() reports.
constexpr std::string_view kCommentStart = ";;";
// Stripped only from the very start of a file, before the UTF-8 check, so a file saved with this
// mark is still read as UTF-8 and not converted from CP1251.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Written only by the handler or noteTerminationSignal; volatile sig_atomic_t lets the handler
// store it while the readers poll it around their reads.
volatile std::sig_atomic_t g_terminationSignal = 0;

// Only records the signal number; the readers act on it at their next check.
extern "C" void onTerminationSignal(int signal) {
    g_terminationSignal = signal;
}

// A function-local static, so a source exists on first use; it starts as an empty script, so the
// first readLine gives nullopt.
std::unique_ptr<InputSource>& currentInput() {
    static std::unique_ptr<InputSource> source = ScriptInput::fromLines({}, "<no input>");
    return source;
}

// Only spaces and tabs are trimmed; a CR or any other whitespace stays in the text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Both spellings end up case-insensitive: "^C" through the extra "^c" comparison. A trimmed line
// holding only the ESC byte also counts.
bool isCancelToken(std::string_view line) {
    const std::string_view t = trimmed(line);
    return t == kCancelToken || sys::equalsNoCase(t, kCancelTokenAlt) || sys::equalsNoCase(t, "^c") || t == "\x1b";
}

// Needs the word, then a space or tab, then more text: " OPTIONAL  yes " gives "yes", while
// "optional " (trimmed to the bare word) or "optionalyes" gives nullopt.
std::optional<std::string_view> optionalAnswer(std::string_view line) {
    constexpr std::string_view kWord = "optional";
    const std::string_view t = trimmed(line);
    if (t.size() <= kWord.size() || !sys::equalsNoCase(t.substr(0, kWord.size()), kWord)) return std::nullopt;
    if (t[kWord.size()] != ' ' && t[kWord.size()] != '\t') return std::nullopt;
    return trimmed(t.substr(kWord.size()));
}

// The same rule one level down: "optional msgbox OK" answers only a box, but "optional msgbox"
// alone or "optional msgboxes" does not.
bool isOptionalBoxAnswer(std::string_view line) {
    const auto answer = optionalAnswer(line);
    if (!answer) return false;
    constexpr std::string_view kBox = "msgbox";
    return answer->size() > kBox.size() && sys::equalsNoCase(answer->substr(0, kBox.size()), kBox) &&
           ((*answer)[kBox.size()] == ' ' || (*answer)[kBox.size()] == '\t');
}

InputSource& input() {
    return *currentInput();
}

void setInput(std::unique_ptr<InputSource> source) {
    // A null source becomes an empty script, so input() never dereferences null.
    currentInput() = source ? std::move(source) : ScriptInput::fromLines({}, "<no input>");
    // A new source has not ended, and nothing typed for the old one answers it.
    detail::inputEnd() = {};
    detail::scriptStop().clear();
    detail::pendingWords().clear();
}

// ---- ScriptInput

std::unique_ptr<ScriptInput> ScriptInput::fromFile(const std::string& path, std::string* error) {
    const sys::FileBytes file = sys::readFileBytes(path, kMaxScriptBytes);
    auto fail = [&](std::string why) -> std::unique_ptr<ScriptInput> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // A missing file gets its own message; any other status but Read passes readFileBytes' error
    // text on as it is.
    if (file.status == sys::FileReadStatus::Missing) return fail("cannot read " + path + ": no such file");
    if (file.status != sys::FileReadStatus::Read) return fail(file.error);

    std::string_view bytes = file.bytes;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    // A script typed in a Cyrillic Windows editor may be CP1251; everything in memory is UTF-8.
    const std::string text = sys::isValidUtf8(bytes) ? std::string(bytes) : sys::cp1251ToUtf8(bytes);

    auto script = std::unique_ptr<ScriptInput>(new ScriptInput);
    script->name_ = path;
    // Counts every line of the file, blank and comment lines included, so messages name lines as
    // an editor numbers them.
    std::size_t number = 0;
    std::size_t start = 0;
    // A last line without its LF is still taken; a trailing LF adds no empty line, because the
    // loop stops at text.size().
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // One NUL byte anywhere refuses the whole script, not just that line.
        if (line.find('\0') != std::string_view::npos)
            return fail(path + ", line " + std::to_string(number) + ": a NUL byte: this is not a script (text)");
        if (!line.starts_with(kCommentStart)) script->lines_.push_back({std::string(line), number});
        start = end + 1;
    }
    return script;
}

// Numbers are 1-based positions in the vector, counting comment lines, as fromFile counts them.
std::unique_ptr<ScriptInput> ScriptInput::fromLines(std::vector<std::string> lines, std::string name) {
    auto script = std::unique_ptr<ScriptInput>(new ScriptInput);
    script->name_ = std::move(name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with(kCommentStart)) script->lines_.push_back({std::move(lines[i]), i + 1});
    }
    return script;
}

std::optional<std::string> ScriptInput::readLine(std::string_view) {
    // After a termination signal the rest of the script is skipped, so this and every later read
    // meet the end of input.
    if (terminationSignal() != 0) next_ = lines_.size();
    if (next_ >= lines_.size()) return std::nullopt;
    lastLine_ = lines_[next_].number;
    return lines_[next_++].text;
}

std::optional<std::string> ScriptInput::takeTypedKey() {
    // Only peeks: a line that is no key stays next; a key line is taken through readLine, so the
    // signal check and lastLine_ still apply.
    if (next_ >= lines_.size() || !isTypedKeyLine(lines_[next_].text)) return std::nullopt;
    return readLine({});
}

std::string ScriptInput::position() const {
    if (lastLine_ == 0) return name_ + ", before its first line";
    return name_ + ", line " + std::to_string(lastLine_);
}

std::size_t ScriptInput::remaining() const {
    return lines_.size() - next_;
}

// ---- TerminalInput

TerminalInput::TerminalInput(std::istream& in, bool showsTyping) : in_(in), showsTyping_(showsTyping) {}

std::unique_ptr<TerminalInput> TerminalInput::standardInput() {
    return std::make_unique<TerminalInput>(std::cin, ::isatty(STDIN_FILENO) == 1);
}

std::optional<std::string> TerminalInput::takeTypedKey() {
    // Once a non-key line is held, nothing more is read ahead, so typed lines keep their order.
    // Only characters already in the stream's buffer count as typed.
    if (typedAhead_) return std::nullopt;
    std::streambuf* buffer = in_.rdbuf();
    if (!buffer || buffer->in_avail() <= 0) return std::nullopt;
    std::optional<std::string> line = readLine({});
    if (line && isTypedKeyLine(*line)) return line;
    typedAhead_ = std::move(line);
    return std::nullopt;
}

std::optional<std::string> TerminalInput::readLine(std::string_view) {
    // The held line was already counted and added to history when takeTypedKey read it.
    if (typedAhead_) {
        std::optional<std::string> line = std::move(typedAhead_);
        typedAhead_.reset();
        return line;
    }
    std::string line;
    // The second check catches a signal that came while getline was waiting, so it ends the input
    // instead of giving what was read.
    if (terminationSignal() != 0 || !std::getline(in_, line) || terminationSignal() != 0) {
        if (terminationSignal() != 0) {
            ended_ = true;
            return std::nullopt;
        }
        // A terminal's Ctrl-D ends the input for this reader only: the person may type on afterwards.
        ended_ = true;
        // Clearing the stream's flags at a terminal lets a later getline wait for more typing
        // after Ctrl-D; piped input stays at end of file.
        if (showsTyping_) in_.clear();
        if (line.empty()) return std::nullopt;  // end of input; a last line without its Enter still counts
    }
    if (line.ends_with('\r')) line.pop_back();
    // Malformed UTF-8 from the terminal is repaired, not refused, so text in memory stays UTF-8.
    if (!sys::isValidUtf8(line)) line = sys::repairUtf8(line);
    if (history_.size() == kMaxHistory) history_.erase(history_.begin());
    history_.push_back(line);
    ++linesRead_;
    return line;
}

bool TerminalInput::isGone() const {
    if (terminationSignal() != 0) return true;
    // An ended terminal counts as gone only when poll reports a hang-up, since Ctrl-D leaves it
    // open.
    if (!ended_) return false;
    if (!showsTyping_) return true;  // piped input: its end is final
    return terminalHungUp();
}

void catchTerminationSignals() {
    struct sigaction handler {};
    handler.sa_handler = onTerminationSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = 0;  // no SA_RESTART: a read waiting for the user is interrupted
    ::sigaction(SIGTERM, &handler, nullptr);
    ::sigaction(SIGHUP, &handler, nullptr);
}

int terminationSignal() { return g_terminationSignal; }

void noteTerminationSignal(int signal) { g_terminationSignal = signal; }

bool terminalHungUp() {
    // A zero timeout makes this a check that never waits; data ready to read (POLLIN) alone does
    // not count as hung up.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string TerminalInput::position() const {
    // linesRead_ also counts a line read ahead and held by takeTypedKey, though it is given later.
    return "standard input, line " + std::to_string(linesRead_);
}

bool isTypedKeyLine(std::string_view line) {
    const std::string_view t = trimmed(line);
    // For example " + " is a key line but "++" is not.
    return t == "+" || t == "-" || isCancelToken(t);
}

}  // namespace host::ed
