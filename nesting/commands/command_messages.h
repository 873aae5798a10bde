// Messages of the module's commands and of its job commands.
#pragma once

#include "cadlib/messages.h"

// Printf argument: the command's local name.
inline constexpr TwoLanguageText kCommandComesLater{"\n%s is not available yet: it comes in a later version.\n",
                                                    "\nКоманда %s пока недоступна: она появится в следующей версии.\n"};
// Printf arguments: the command's local name, what went wrong.
inline constexpr TwoLanguageText kCommandFailed{"\n%s stopped: %s\n", "\nКоманда %s прервана: %s\n"};

// Printf arguments: the job file, the sheets, the part copies (clamps included).
inline constexpr TwoLanguageText kJobLoaded{"\nJob %s loaded: %d sheet(s), %d part(s).\n",
                                            "\nЗадание %s загружено: листов %d, деталей %d.\n"};

inline constexpr TwoLanguageText kPleaseWait{"\n\rPlease wait ... \n\r", "\n\rПожалуйста подождите ... \n\r"};
// Printf argument: the elapsed time.
inline constexpr TwoLanguageText kTimeOfNesting{"\n\rTime of Nesting %s\n\r", "\n\rВремя размещения %s\n\r"};

// Printf arguments: the drawing, the host's reason.
inline constexpr TwoLanguageText kDrawingNotOpened{"\nThe drawing %s cannot be opened: %s\n",
                                                   "\nЧертеж %s не открыт: %s\n"};

// StartNesting on a job whose stocks (parts) all have quantity 0: the job dialog comes back after this.
inline constexpr TwoLanguageText kJobHasNoStock{
    "The job has no sheet to nest on: every stock has quantity 0.\n\rGive a stock a quantity of 1 or more.",
    "В задании нет листа для раскроя: у всех заготовок количество 0.\n\rЗадайте заготовке количество 1 или больше."};
inline constexpr TwoLanguageText kJobHasNoPart{
    "The job has no part to nest: every part has quantity 0.\n\rGive a part a quantity of 1 or more.",
    "В задании нет деталей для раскроя: у всех деталей количество 0.\n\rЗадайте детали количество 1 или больше."};

// A run that placed no part: a part larger than every stock is named with both sizes in the job's unit. Printf
// arguments: the part's block, its width and height, the unit, the largest stock's width and height, the unit.
inline constexpr TwoLanguageText kPartLargerThanEveryStock{
    "\n\rThe part '%s' (%.2f x %.2f %s) is larger than every stock (the largest is %.2f x %.2f %s): it cannot be "
    "placed.",
    "\n\rДеталь '%s' (%.2f x %.2f, %s) больше любой заготовки (наибольшая %.2f x %.2f, %s): её нельзя "
    "разместить."};
// The job so told was read from a file that names no unit. Printf arguments: the job file, the unit taken.
inline constexpr TwoLanguageText kJobFileNamesNoUnit{
    "\n\rThe job file %s does not name the unit of its lengths: they were taken in %s, the Unit setting. A job "
    "written in the other unit is loaded right under that setting, and OK in the job dialog writes the unit into "
    "the file.",
    "\n\rФайл задания %s не указывает единицу своих длин: они взяты в единицах настройки Unit (%s). Задание, "
    "записанное в других единицах, загружается верно при той настройке, и OK в диалоге задания записывает единицу "
    "в файл."};

// LoadNestOptions without a loaded job: the settings are read, and there is no job for them to change.
inline constexpr TwoLanguageText kSettingsReadWithoutJob{
    "\nThe nesting settings are read again. No nesting job is loaded: they apply to the next job loaded.\n",
    "\nНастройки раскроя прочитаны заново. Задание на раскрой не загружено: они применяются к следующему "
    "загруженному заданию.\n"};
// LoadNestOptions with the clamp type changed: the loaded job is dropped. Printf argument: the job file.
inline constexpr TwoLanguageText kJobDroppedForClamps{
    "\nThe clamps have changed: the job %s is dropped, and the next StartNestingAdv or StartNestingRect loads it "
    "again with the new clamps.\n",
    "\nПрижимы изменены: задание %s сброшено, следующая команда StartNestingAdv или StartNestingRect загрузит его "
    "заново с новыми прижимами.\n"};
// cncOpenFilesDwg with nothing to open.
inline constexpr TwoLanguageText kNoJobNoDrawingsToOpen{
    "\nNo nesting job is loaded: there are no drawings without contour data to open. Load a job "
    "(OpenFileNesting) first.\n",
    "\nЗадание на раскрой не загружено: нет чертежей без данных контуров для открытия. Сначала загрузите задание "
    "(OpenFileNesting).\n"};
inline constexpr TwoLanguageText kNoDrawingWithoutContours{
    "\nEvery drawing of the job holds its contour data: there is no drawing to open.\n",
    "\nВсе чертежи задания содержат данные контуров: открывать нечего.\n"};
// DisplayParts without a loaded job.
inline constexpr TwoLanguageText kNoJobNoPartsToDisplay{
    "\nNo nesting job is loaded: there are no part contours to display. Load a job (OpenFileNesting) first.\n",
    "\nЗадание на раскрой не загружено: нет контуров деталей для показа. Сначала загрузите задание "
    "(OpenFileNesting).\n"};
// DisplayParts: what it drew. Printf argument: the number of part types.
inline constexpr TwoLanguageText kPartContoursDisplayed{
    "\nThe contours of the job's %d part type(s) are drawn where their drawings have them, over the drawing: they "
    "are no part of a sheet and would be cut with it. Undo them (UNDO) before cutting a sheet.\n",
    "\nКонтуры %d типов деталей задания нарисованы там, где они лежат в своих чертежах, поверх чертежа: они не "
    "являются частью листа и были бы вырезаны вместе с ним. Отмените их (UNDO) до резки листа.\n"};
