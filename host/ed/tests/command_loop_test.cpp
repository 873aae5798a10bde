// The command prompt's loop over a script: a whole session's transcript, Esc at the command prompt, the end of the
// script while a command waits, an unknown command stopping a script, QUIT, and a command that would ask forever.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "host/ed/tests/command_test_support.h"
#include "host/ed/tests/typed_lines.h"

namespace host::ed::testing {
namespace {

class CommandLoop : public EditorTest {};

TEST_F(CommandLoop, RunsAScriptToItsEnd) {
    script({";; two lines", "DRAW", "0,0", "10,0", "", "0,5", "10,5", "^C", "ASK2", "a", "^C"});
    std::string reason;
    EXPECT_TRUE(runCommandLoop(&reason)) << reason;
    EXPECT_EQ(reason, "");
    EXPECT_EQ(lines(), 2u) << "Enter repeated DRAW";
    EXPECT_EQ(doc->database().undoableSteps(), 2);
    EXPECT_EQ(seen(), (std::vector<std::string>{"a", "Esc"}));
    EXPECT_EQ(said(),
              "\nCommand: DRAW\nFirst point: 0,0\nSecond point: 10,0"
              "\nCommand: \nFirst point: 0,5\nSecond point: 10,5"
              "\nCommand: *Cancel*"
              "\nCommand: ASK2\nFirst: a\nSecond: *Cancel*"
              "\nCommand: ");
}

TEST_F(CommandLoop, TheEndOfTheScriptWhileACommandWaitsStopsTheRun) {
    script({"DRAW", "0,0", "", "ASK2"});
    std::string reason;
    EXPECT_FALSE(runCommandLoop(&reason));
    EXPECT_EQ(reason, "t.scr, line 4: the input ended while ASK2 waited for an answer to \"First:\"");
    EXPECT_TRUE(said().ends_with("\nCommand: ASK2\nFirst: ")) << said();

    // Named with the line the waiting command started at when that was earlier.
    script({"DRAW", "0,0"});
    EXPECT_FALSE(runCommandLoop(&reason));
    EXPECT_EQ(reason, "t.scr, line 2: the input ended while DRAW (started at t.scr, line 1) waited for an answer "
                      "to \"Second point:\"");
    EXPECT_EQ(lines(), 0u);
    EXPECT_FALSE(isCommandActive());
}

TEST_F(CommandLoop, AnUnknownCommandStopsAScriptButNotAPerson) {
    script({"DRAW", "0,0", "1,1", "FROB", "DRAW", "0,0", "2,2"});
    std::string reason;
    EXPECT_FALSE(runCommandLoop(&reason));
    EXPECT_EQ(reason, "t.scr, line 4: unknown command \"FROB\"; the script stops here");
    EXPECT_EQ(lines(), 1u) << "nothing after the unknown command ran";

    // At a terminal the person reads the message and types again.
    std::istringstream typed("FROB\nDRAW\n0,0\n3,3\n");
    setInput(std::make_unique<TerminalInput>(typed, false));
    EXPECT_TRUE(runCommandLoop(&reason));
    EXPECT_EQ(lines(), 2u);
}

// Piped input that ends while a command waits is a script cut short: the command is cancelled and the run stops
// early, naming the line, so nothing is saved after it. Before, the run counted as done and --save saved.
TEST_F(CommandLoop, TheEndOfPipedInputInsideACommandCancelsItAndStopsTheRun) {
    std::istringstream typed("DRAW\n0,0\n1,1\nDRAW\n5,5\n");
    setInput(std::make_unique<TerminalInput>(typed, false));
    std::string reason;
    EXPECT_FALSE(runCommandLoop(&reason));
    EXPECT_NE(reason.find("standard input, line 5: the input ended while DRAW (started at standard input, line 4)"),
              std::string::npos)
        << reason;
    EXPECT_EQ(lines(), 1u);
    EXPECT_FALSE(isCommandActive());

    // Piped input that ends at the command prompt is a run done.
    std::istringstream done("DRAW\n0,0\n1,1\n");
    setInput(std::make_unique<TerminalInput>(done, false));
    EXPECT_TRUE(runCommandLoop(&reason));
}

// A command of a script that fails stops the script with its line and what it said; the lines after it are not
// run. A script line that only cancels a command (Esc) goes on.
TEST_F(CommandLoop, AFailedCommandStopsTheScript) {
    addTestCommand("REFUSE", 0, [] {
        print("\nNothing to work on.");
        setCommandResult(db::RTERROR);
    });
    script({"DRAW", "0,0", "1,1", "REFUSE", "DRAW", "2,2", "3,3"});
    std::string reason;
    EXPECT_FALSE(runCommandLoop(&reason));
    EXPECT_EQ(reason, "t.scr, line 4: REFUSE failed (\"Nothing to work on.\"); the script stops here");
    EXPECT_EQ(lines(), 1u);

    script({"DRAW", "0,0", "^C", "DRAW", "2,2", "3,3"});
    EXPECT_TRUE(runCommandLoop(&reason));
}

// An answer a prompt refuses stops a script there, naming the refused line and why: the script's next line was
// written for the next question. Before, the prompt asked again and took that next line as its answer ("5,5" meant
// for the second point became the first, a scale became the mode). A person at a terminal is told and types again.
TEST_F(CommandLoop, ARefusedAnswerStopsAScriptAtItsLineAndAsksAPersonAgain) {
    // A count of 0 to 4: the host's prompt refuses text and negative numbers, the command's own check the rest.
    addTestCommand("COUNT", 0, [] {
        int n = 0;
        for (;;) {
            initGet(RSG_NONEG);
            if (getInt("\nHow many (0-4): ", n) != db::RTNORM) return;
            if (n <= 4) break;
            print("\nThe count is a number from 0 to 4.");
            retryFromInput("The count is a number from 0 to 4.");
        }
        seen().push_back("count " + std::to_string(n));
    });
    addTestCommand("PICKSET", 0, [] {
        db::EntityName set;
        if (ssGet("", nullptr, nullptr, nullptr, set) == db::RTNORM) ssFree(set);
    });
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"text at a point prompt", {"DRAW", "north", "5,5", "6,6"},
         "t.scr, line 2: the answer \"north\" is refused: Invalid point; the script stops here"},
        {"the second answer refused", {"DRAW", "0,0", "x", "1,1"},
         "t.scr, line 3: the answer \"x\" is refused: Invalid point; the script stops here"},
        {"text at a number prompt", {"COUNT", "three", "3"},
         "t.scr, line 2: the answer \"three\" is refused: Requires an integer value; the script stops here"},
        {"a negative number", {"DRAW", "0,0", "1,1", "COUNT", "-1", "3"},
         "t.scr, line 5: the answer \"-1\" is refused: Value must not be negative; the script stops here"},
        {"a number the command's own check refuses", {"COUNT", "7", "3"},
         "t.scr, line 2: the answer \"7\" is refused: The count is a number from 0 to 4; the script stops here"},
        {"a word the selection does not know", {"PICKSET", "QQ", "ALL", ""},
         "t.scr, line 2: the answer \"QQ\" is refused: *Invalid selection* Expects a point or "
         "Window/Last/Crossing/ALL/Fence/Group/Add/Remove/Previous/Undo; the script stops here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen().clear();
        const std::size_t before = lines();
        script(c.lines);
        std::string reason;
        EXPECT_FALSE(runCommandLoop(&reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(seen(), std::vector<std::string>{}) << "the refused command did not go on";
        EXPECT_LE(lines(), before + 1) << "nothing after the refused line ran";
        EXPECT_FALSE(isCommandActive());
    }

    // Typed by a person: told, asked again, and the next line answers.
    seen().clear();
    typeLines({"COUNT", "7", "-1", "3"});
    std::string reason;
    EXPECT_TRUE(runCommandLoop(&reason)) << reason;
    EXPECT_EQ(seen(), std::vector<std::string>{"count 3"});
    EXPECT_NE(said().find("The count is a number from 0 to 4."), std::string::npos) << said();
}

TEST_F(CommandLoop, QuitEndsTheLoopAfterTheRunningCommand) {
    // The note is a named string: g++ 12 at -O3 took the literal's copy into a temporary for a read past its
    // end (-Wstringop-overread), which a build with warnings as errors refuses.
    static const std::string ranToItsEnd = "STOP ran to its end";
    addTestCommand("STOP", 0, [] {
        requestQuit();
        seen().push_back(ranToItsEnd);
    });
    script({"STOP", "DRAW", "0,0", "1,1"});
    EXPECT_TRUE(runCommandLoop());
    EXPECT_EQ(seen(), (std::vector<std::string>{ranToItsEnd}));
    EXPECT_EQ(lines(), 0u);
    EXPECT_EQ(input().readLine(""), std::optional<std::string>("DRAW")) << "the rest of the script is left unread";

    // The next loop starts afresh.
    script({"DRAW", "0,0", "1,1"});
    EXPECT_TRUE(runCommandLoop());
    EXPECT_EQ(lines(), 1u);
}

TEST_F(CommandLoop, ACommandThatAsksForeverAfterTheEndIsStopped) {
    // Without the bound, NAG would spin at the end of the input for ever.
    script({"NAG", "1", "2"});
    std::string reason;
    EXPECT_FALSE(runCommandLoop(&reason));
    EXPECT_EQ(reason, "t.scr, line 3: the input ended while NAG (started at t.scr, line 1) waited for an answer to "
                      "\"Again:\"");
    EXPECT_NE(said().find("The command NAG failed: it kept asking for answers after the input had ended."),
              std::string::npos);
    EXPECT_FALSE(isCommandActive());
}

}  // namespace
}  // namespace host::ed::testing
