// Running commands: from a module with an argument list (the answer queue, the pause token, Enter, the list's end,
// several commands in one list, statuses), typed at the command prompt (unknown names, Enter repeating, words on
// the command line), transparently at a prompt, and CMDNAMES while they run.
#include <gtest/gtest.h>

#include "host/ed/sysvars.h"
#include "host/ed/tests/command_test_support.h"
#include "host/ed/tests/typed_lines.h"

namespace host::ed::testing {
namespace {

using db::ResBuf;
using db::RTSTR;

// Builds an RTSTR item for the argument lists below.
ResBuf str(const char* s) {
    return {RTSTR, s};
}

class CommandRun : public EditorTest {};

// Each case runs one argument list through command and checks the status, what the test commands
// recorded, and that no command is left running. The case's input lines feed the pause token "\\",
// which reads its answer from the run's input instead of the list.
TEST_F(CommandRun, ArgumentListsAnswerPromptsInOrder) {
    const db::EntityName someEntity{{1, 2}};
    struct Case {
        const char* what;
        db::ResBufList list;
        std::vector<std::string> input;  // lines of the run's input (for pause tokens)
        int status;
        std::vector<std::string> seen;
    };
    // An empty string or a blank is Enter. When a list runs out, or reaches RTNONE, the waiting
    // prompt is cancelled with RTCAN. Answers left over after one command start the next one.
    // Non-text items reach the prompt unchanged.
    const Case cases[] = {
        {"every answer used", {str("ASK2"), str("a"), str("b")}, {}, db::RTNORM, {"arg a", "arg b"}},
        {"prefixes and case", {str("_.ask2"), str("a"), str("b")}, {}, db::RTNORM, {"arg a", "arg b"}},
        {"\"\" is Enter", {str("ASK2"), str("a"), str("")}, {}, db::RTNORM, {"arg a", "arg Enter"}},
        {"a blank is Enter", {str("ASK2"), str("a"), str(" ")}, {}, db::RTNORM, {"arg a", "arg Enter"}},
        {"too few answers cancel", {str("ASK2"), str("a")}, {}, db::RTCAN, {"arg a", "arg end of arguments"}},
        {"RTNONE ends the list", {str("ASK2"), str("a"), ResBuf(db::RTNONE), str("b")}, {}, db::RTCAN,
         {"arg a", "arg end of arguments"}},
        {"the pause token asks the user", {str("ASK2"), str("\\"), str("b")}, {"typed"}, db::RTNORM,
         {"typed", "arg b"}},
        {"a pause with the input at its end", {str("ASK2"), str("\\")}, {}, db::RTCAN, {"end of input"}},
        {"typed items pass as they are", {str("ASK2"), ResBuf(db::RTREAL, 2.5), ResBuf(db::RTENAME, someEntity)},
         {}, db::RTNORM, {"arg <type 5001>", "arg <type 5006>"}},
        {"answers left start the next command", {str("ASK2"), str("a"), str("b"), str("ASK2"), str("c"), str("d")},
         {}, db::RTNORM, {"arg a", "arg b", "arg c", "arg d"}},
        {"Enter between commands does nothing",
         {str("ASK2"), str("a"), str("b"), str(""), str("ASK2"), str("c"), str("d"), str("")}, {}, db::RTNORM,
         {"arg a", "arg b", "arg c", "arg d"}},
        {"the first failing command ends the list", {str("FAILS"), str("ASK2"), str("a"), str("b")}, {},
         db::RTERROR, {}},
        {"a selection ends with the list", {str("SEL"), ResBuf(db::RTENAME, someEntity), str("x")}, {},
         db::RTNORM, {"selected 2"}},
        {"a selection ended by Enter", {str("SEL"), str("x"), str("")}, {}, db::RTNORM, {"selected 1"}},
        {"a wrong answer from the list fails", {str("DRAW"), str("0,0"), str("north")}, {"1,1"}, db::RTERROR, {}},
        {"a blank name does nothing", {str(" ")}, {}, db::RTNORM, {}},
        {"an unknown name", {str("NOSUCH"), str("a")}, {}, db::RTERROR, {}},
        {"no name", {}, {}, db::RTERROR, {}},
        {"a name that is no text", {ResBuf(db::RTREAL, 1.0)}, {}, db::RTERROR, {}},
    };
    // The script is reset for every case, so input left over from one pause case cannot answer the
    // next.
    for (const Case& c : cases) {
        seen().clear();
        script(c.input);
        EXPECT_EQ(command(c.list), c.status) << c.what;
        EXPECT_EQ(seen(), c.seen) << c.what;
        EXPECT_FALSE(isCommandActive()) << c.what;
    }
    // Checked after all the cases: the DRAW refused at "north" added no line, even though "1,1"
    // was waiting in its input.
    EXPECT_EQ(lines(), 0u) << "the DRAW that failed drew nothing";
}

// A paused prompt whose typed answer is refused asks the user again, and only then moves on to the
// list's next item.
TEST_F(CommandRun, AWrongTypedAnswerForAPauseIsAskedAgainFromTheUser) {
    // The user's retry must not take the list's next item: "10,0" answers the second prompt, not the first.
    typeLines({"north", "3,4"});
    EXPECT_EQ(command({str("DRAW"), str("\\"), str("10,0")}), db::RTNORM);
    ASSERT_EQ(lines(), 1u);
    db::ObjectPtr<db::Line> line(db::workingDatabase()->lastEntity(), db::OpenMode::Read);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->start(), ge::Point3d(3, 4, 0));
    EXPECT_EQ(line->end(), ge::Point3d(10, 0, 0));
    // The transcript shows the refused answer, the host's message, and the prompt asked again.
    EXPECT_NE(said().find("\nFirst point: north\nInvalid point.\nFirst point: 3,4"), std::string::npos) << said();
}

// The underscore and dot prefixes and any letter case all reduce to the same upper-case name in
// the message. An unknown name adds no undo step and leaves the drawing unmodified.
TEST_F(CommandRun, UnknownCommandsSayTheHostsMessageAndChangeNothing) {
    for (const char* typed : {"frobnicate", "_FROBNICATE", "._Frobnicate"}) {
        transcript().clear();
        const std::size_t steps = doc->database().undoableSteps();
        EXPECT_EQ(runTypedCommand(typed), db::RTERROR) << typed;
        EXPECT_EQ(said(), "\nUnknown command \"FROBNICATE\".  Press F1 for help.") << typed;
        EXPECT_EQ(doc->database().undoableSteps(), steps);
        EXPECT_FALSE(doc->database().isModified());
    }
    // A module running another module's command that is not loaded: the same, and its status.
    transcript().clear();
    // The same message and status when the unknown name comes from a module's argument list.
    EXPECT_EQ(command({str("LoadNestOptions")}), db::RTERROR);
    EXPECT_EQ(said(), "\nUnknown command \"LOADNESTOPTIONS\".  Press F1 for help.");
}

// The script holds the answers for three DRAW runs, followed by the two for ASK2.
TEST_F(CommandRun, TypedCommandsTakeTheirAnswersFromTheInput) {
    script({"0,0", "4,0", "1,1", "5,1", "2,2", "6,2", "a", "b"});
    EXPECT_EQ(runTypedCommand("DRAW"), db::RTNORM);
    EXPECT_EQ(runTypedCommand(""), db::RTNORM) << "Enter repeats the last command";
    EXPECT_EQ(runTypedCommand("   "), db::RTNORM) << "so do blanks";
    EXPECT_EQ(lines(), 3u);
    // At the command prompt the apostrophe is stripped, and ASK2 runs as if typed plainly.
    EXPECT_EQ(runTypedCommand("'ASK2"), db::RTNORM) << "a leading ' means nothing at the command prompt";
    EXPECT_EQ(seen(), (std::vector<std::string>{"a", "b"}));
}

// A word after the name answers the first prompt; the next prompt then reads from the script.
TEST_F(CommandRun, WordsAfterTheNameAnswerTheFirstPrompts) {
    script({"typed"});
    EXPECT_EQ(runTypedCommand("ASK2 one"), db::RTNORM);
    EXPECT_EQ(seen(), (std::vector<std::string>{"one", "typed"}));
    EXPECT_NE(said().find("\nFirst: one\nSecond: typed"), std::string::npos) << said();

    seen().clear();
    transcript().clear();
    // Three words for two prompts: the surplus word is reported, not kept for a later prompt.
    EXPECT_EQ(runTypedCommand("ASK2 a b c"), db::RTNORM);
    EXPECT_EQ(seen(), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(said().find("\nThe rest of the command line was not used: c"), std::string::npos) << said();
}

// All three successful runs record "GLOBALNAME ran", so LOCALNAME and GLOBALNAME reach the same
// command. Only the underscore form of the local name is refused.
TEST_F(CommandRun, LocalAndGlobalNames) {
    EXPECT_EQ(runTypedCommand("LOCALNAME"), db::RTNORM);
    EXPECT_EQ(runTypedCommand("GLOBALNAME"), db::RTNORM) << "a plain name finds global names too";
    EXPECT_EQ(runTypedCommand("_GLOBALNAME"), db::RTNORM);
    EXPECT_EQ(runTypedCommand("_LOCALNAME"), db::RTERROR) << "\"_\" is for global names only";
    EXPECT_EQ(seen(), (std::vector<std::string>{"GLOBALNAME ran", "GLOBALNAME ran", "GLOBALNAME ran"}));
}

// Each transparent attempt, whether it runs, is refused as not transparent, or is unknown, ends
// with "Resuming ASK2 command." The prompt then asks again, so "first" and "second" still answer
// ASK2.
TEST_F(CommandRun, TransparentCommandsRunAtAPromptAndThePromptComesBack) {
    script({"'TRANS", "'OPAQUE", "'NOSUCH", "first", "second"});
    EXPECT_EQ(runTypedCommand("ASK2"), db::RTNORM);
    EXPECT_EQ(seen(), (std::vector<std::string>{"TRANS in ASK2'TRANS", "first", "second"}));
    EXPECT_EQ(said(),
              "\nFirst: 'TRANS"
              "\nResuming ASK2 command."
              "\nFirst: 'OPAQUE"
              "\n** That command may not be invoked transparently **"
              "\nResuming ASK2 command."
              "\nFirst: 'NOSUCH"
              "\nUnknown command \"NOSUCH\".  Press F1 for help."
              "\nResuming ASK2 command."
              "\nFirst: first"
              "\nSecond: second");
}

// First half: ASK2 is not transparent, so it is refused and its words x y z are dropped. Second
// half: ASK2T takes t, and u is left unused.
TEST_F(CommandRun, WordsAfterATransparentNameAnswerItFirst) {
    script({"'ASK2 x y z", "second"});
    // Registered with CMD_TRANSPARENT so that it can run at another command's prompt.
    addTestCommand("ASK2T", CMD_TRANSPARENT, [] {
        seen().push_back("T " + describe(nextAnswer("\nT: ")));
    });
    EXPECT_EQ(runTypedCommand("ASK2 first"), db::RTNORM) << "ASK2 is not transparent: refused, its words dropped";
    EXPECT_EQ(seen(), (std::vector<std::string>{"first", "second"}));

    seen().clear();
    script({"'ASK2T t u", "second"});
    EXPECT_EQ(runTypedCommand("ASK2 first"), db::RTNORM);
    EXPECT_EQ(seen(), (std::vector<std::string>{"first", "T t", "second"})) << "u was not used by ASK2T";
}

// The name list is empty outside any command. Inside, it holds only OUTER, and a command run from
// there records itself as running within OUTER.
TEST_F(CommandRun, CommandNamesWhileRunning) {
    EXPECT_EQ(runningCommandNames(), "");
    EXPECT_FALSE(isCommandActive());
    std::string inside;
    addTestCommand("OUTER", 0, [&] {
        inside = runningCommandNames();
        command({str("TRANS")});
    });
    EXPECT_EQ(runTypedCommand("outer"), db::RTNORM);
    EXPECT_EQ(inside, "OUTER");
    EXPECT_EQ(seen(), (std::vector<std::string>{"TRANS in OUTER'TRANS"}));
    EXPECT_EQ(runningCommandNames(), "");
}

// The "^C" line answers the pause and cancels the whole command with RTCAN.
TEST_F(CommandRun, EscCancelsTheCommand) {
    script({"^C"});
    EXPECT_EQ(command({str("ASK2"), str("\\")}), db::RTCAN);
    EXPECT_EQ(seen(), (std::vector<std::string>{"Esc"}));
    EXPECT_EQ(said(), "\nFirst: *Cancel*");
}

// While echo is on, a point answer is shown in its short form, so (1.5,2,0) prints as "1.5,2".
// With CMDECHO at 0, nothing is echoed.
TEST_F(CommandRun, ArgumentsAreShownOnlyWhileCommandEchoIsOn) {
    // CMDECHO is 1 by default: each answer shows after its prompt.
    EXPECT_EQ(command({str("ASK2"), str("a"), {db::RTPOINT, ge::Point3d(1.5, 2, 0)}}), db::RTNORM);
    EXPECT_EQ(said(), "\nFirst: a\nSecond: 1.5,2");

    transcript().clear();
    ASSERT_EQ(setVar("CMDECHO", {db::RTSHORT, 0}), db::RTNORM);
    EXPECT_EQ(command({str("ASK2"), str("a"), str("b")}), db::RTNORM);
    // CMDECHO is restored before the transcript check, so a failed expectation cannot leave it
    // off.
    ASSERT_EQ(setVar("CMDECHO", {db::RTSHORT, 1}), db::RTNORM);
    EXPECT_EQ(said(), "");
}

}  // namespace
}  // namespace host::ed::testing
