// The clock and the running commands of a command's work: elapsed-time text, the current time, a pause prompt and
// tests of the running commands (CMDNAMES).
#include "cadlib/command_clock.h"

#include <chrono>
#include <ctime>

#include "cadlib/host_variables.h"
#include "cadlib/messages.h"
#include "host/ed/prompts.h"

namespace {

// Integer division of elapsed milliseconds by this gives whole minutes, truncated toward zero.
constexpr std::int64_t kMillisecondsPerMinute = 60000;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr std::size_t kPauseAnswerChars = 132;
// ctime's text: "Wed Jan 02 02:03:55 1980\n"; the clock time ends at 19, the year starts at 20.
constexpr int kDateAndClockChars = 19;
constexpr std::size_t kYearOffset = 20;
constexpr std::size_t kCtimeBufferChars = 64;  // ctime_r needs at least 26

constexpr TwoLanguageText kElapsed{"%i min %.3f sec", "%i мин %.3f сек"};
constexpr TwoLanguageText kTimeIs{"\n\rThe time is %.19s.%hu %s", "\n\rВремя %.19s.%hu %s"};

}  // namespace

std::int64_t ElapsedClockMilliseconds() {
    using namespace std::chrono;
    // The steady clock's epoch is unspecified, so a single reading means nothing; only the
    // difference between two readings is a duration, and it never runs backwards when the system
    // time is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string ElapsedTimeText(std::int64_t elapsedMs) {
    // Example: 125500 ms gives 125500 / 60000 = 2 minutes, and 125.5 - 2 * 60 = 5.5 seconds, so
    // the text is "2 min 5.500 sec".
    const int minutes = static_cast<int>(elapsedMs / kMillisecondsPerMinute);
    const double seconds = static_cast<double>(elapsedMs) / kMillisecondsPerSecond - minutes * 60.0;
    return FormatLocalized(kElapsed, minutes, seconds);
}

void FormatElapsedTime(std::int64_t startMs, std::string& text) {
    // Both readings come from the same steady clock, so the difference is the time since `startMs`
    // whatever the system time did meanwhile.
    text = ElapsedTimeText(ElapsedClockMilliseconds() - startMs);
}

void PrintCurrentTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Only the millisecond remainder within the current second is kept, since the whole seconds
    // come from the ctime text.
    const auto millis = static_cast<unsigned short>(
        duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char buffer[kCtimeBufferChars] = {};
    // When ctime_r fails, the text is empty, and both the date part and the year below print as
    // empty strings.
    const std::string text(ctime_r(&seconds, buffer) ? buffer : "");
    // The year text begins at character 20 and keeps ctime's trailing newline; a text of 20
    // characters or fewer gives no year.
    const std::string year = text.size() > kYearOffset ? text.substr(kYearOffset) : std::string();
    // The 19 characters of weekday, date and clock are printed, then a dot and the milliseconds,
    // then the year.
    PrintLocalized(kTimeIs, std::string(text, 0, kDateAndClockChars).c_str(), millis, year.c_str());
}

void PauseWithPrompt(std::string_view prompt) {
    std::string answer;
    // The call waits until the user answers; the answer is read into a local and then discarded.
    host::ed::getString(false, prompt, answer, kPauseAnswerChars);
}

bool IsCommandActive(std::string_view name) {
    std::string names;
    // Failing to read CMDNAMES counts as "not running", not as an error.
    if (GetSysVarString("CMDNAMES", names) != host::db::RTNORM) return false;
    // A plain substring search: a name that is part of a longer command name also matches, and an
    // empty name matches whenever the read succeeds.
    return names.find(name) != std::string::npos;
}

bool IsCurrentCommand(std::string_view name) {
    std::string names;
    if (GetSysVarString("CMDNAMES", names) != host::db::RTNORM) return false;
    // Any other text in CMDNAMES besides `name` makes this false.
    return names == name;
}
