// The host speaks the product's language. Before, a Russian run printed the host's own lines in English among the
// modules' Russian ones ("2 segments added to 1 polyline", "Regenerating model.", "Requires a number.", "Invalid
// selection. Expects a point."), and an English script stopped under RU at its first label ("shows no control
// "Clear""): a script names a dialog's control by its English label in either language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/laser_session.h"

namespace russian_host_test {

namespace fs = std::filesystem;
using e2e::has;
using e2e::RunResult;
using host::sys::testing::ScratchFolder;
using host::sys::testing::writeBytes;

const fs::path kSource = KESTRION_SOURCE_DIR;

TEST(RussianHost, TheHostsLinesFollowTheProductsLanguage) {
    struct Line {
        const char* english;
        const char* russian;
    };
    const Line lines[] = {
        {"\n3 segments added to 1 polyline\n", "\nДобавлено сегментов: 3, полилиний: 1\n"},
        {"\nRegenerating model.\n", "\nРегенерация модели.\n"},
        {"abc\nRequires an integer value.\n", "abc\nТребуется целое число.\n"},
        {"abc\nInvalid selection. Expects a point.\n", "abc\nНеверный выбор. Ожидается точка.\n"},
        {"Select objects: 500,500\n0 found\n", "Выберите объекты: 500,500\nНайдено: 0\n"},
        {"<1>: \nNothing to undo.\n", "<1>: \nОтменять нечего.\n"},
        {"\nSave changes to Drawing1.dxf? [Yes/No] <Yes>: No", "\nСохранить изменения в Drawing1.dxf? [Yes/No] <Yes>: No"},
        {"\nUnknown command \"FOO\".  Press F1 for help.", "\nНеизвестная команда \"FOO\".  Нажмите F1 для справки."},
        {"\nCommand: EXPLODE", "\nКоманда: EXPLODE"},
        {"\nSpecify first corner point: 0,0", "\nУкажите первый угол: 0,0"},
        {"\nSpecify other corner point: 10,10", "\nУкажите другой угол: 10,10"},
        {"*Cancel*", "*Отмена*"},
    };
    // A refused answer stops a script, and so does the unknown command at the end: each is a script of its own.
    const std::vector<std::string> scripts{
        "RECTANGLE\n0,0\n10,10\nEXPLODE\nALL\n\nPEDIT\nM\nALL\n\nY\nJ\n\n\nREGEN\nBREAK\n^C\n"
        "ERASE\n500,500\n\nUNDO\n99\nUNDO\n\nPOINT\n1,1\nCLOSE\nNo\nFOO\n",
        "UNDO\nabc\n",
        "BREAK\nabc\n",
    };
    for (const char* language : {"EN", "RU"}) {
        SCOPED_TRACE(language);
        RunResult r;
        for (const std::string& script : scripts) {
            ScratchFolder folder;
            const fs::path registry = e2e::writeLanguageRegistry(folder, language);
            writeBytes(folder / "run.scr", script);
            const RunResult one = e2e::cadhost(
                {"--registry", registry.string(), "--script", (folder / "run.scr").string()}, folder);
            EXPECT_EQ(one.status, 1) << one.err << one.out;
            r.out += one.out;
            r.err += one.err;
        }
        const bool russian = std::string(language) == "RU";
        for (const Line& line : lines) {
            EXPECT_TRUE(has(r.out, russian ? line.russian : line.english)) << line.english << "\n" << r.out;
            EXPECT_FALSE(has(r.out, russian ? line.english : line.russian)) << line.english << "\n" << r.out;
        }
    }
}

// The Russian save question takes the Russian answers ("Нет" was refused as no keyword), and cadhost's line after
// --save is Russian too.
TEST(RussianHost, TheRussianSaveQuestionTakesRussianAnswers) {
    for (const char* answer : {"Нет", "No"}) {
        SCOPED_TRACE(answer);
        ScratchFolder folder;
        const fs::path registry = e2e::writeLanguageRegistry(folder, "RU");
        writeBytes(folder / "run.scr", "POINT\n1,1\nCLOSE\n" + std::string(answer) + "\nNEW\n");
        const RunResult r = e2e::cadhost({"--registry", registry.string(), "--script", (folder / "run.scr").string(),
                                          "--save", (folder / "out.dxf").string()},
                                         folder);
        EXPECT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_FALSE(has(r.out, "Неверное ключевое слово")) << r.out;
        EXPECT_FALSE(fs::exists(folder / "Drawing1.dxf")) << "No saves nothing";
        EXPECT_TRUE(has(r.out, "сохранен " + (folder / "out.dxf").string())) << r.out;
    }
}

// The job dialog shown in Russian, answered by a script written in English: buttons, fields and pages by their
// English names.
TEST(RussianHost, AnEnglishScriptAnswersADialogShownInRussian) {
    ScratchFolder folder;
    const fs::path registry = e2e::writeLanguageRegistry(folder, "RU");
    const fs::path job = folder / "job.nst";
    writeBytes(folder / "run.scr", "StartNestingAdv\nmsgbox OK\ndlg press Clear\ndlg set Width 1000\n"
                                   "dlg set Height 500\ndlg press \"Add Stock Rectangle\"\ndlg tab Parts\n"
                                   "dlg set Width 100\ndlg set Height 50\ndlg press \"Add Part Rectangle\"\n"
                                   "dlg set 223 1 6 3\ndlg press \"Save As...\"\nfile " + job.string() +
                                   "\ndlg press Cancel\n");
    const RunResult r = e2e::cadhost({"--load", NESTING_MODULE, "--install", (kSource / "data").string(), "--registry",
                                      registry.string(), "--script", (folder / "run.scr").string()},
                                     folder);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(has(r.out, "Файл задания на раскрой")) << r.out;  // the dialog shows Russian
    ASSERT_TRUE(fs::exists(job)) << r.out;
    const std::string written = host::sys::testing::readBytes(job);
    EXPECT_TRUE(has(written, "Stosk_1000x500")) << written;
    EXPECT_TRUE(has(written, "Part_100x50")) << written;
}

}  // namespace russian_host_test
