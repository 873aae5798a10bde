// The user texts of NC program creation and of the program-creation dialog, in English and Russian.
#pragma once

#include "cadlib/messages.h"

// [SECTION] NC program creation
// The output file dialog's filter after "*.<ext>|*.<ext>" (drawings are DXF files here).
inline constexpr TwoLanguageText kNcFileFilterTail{"|*.dxf|*.dxf|All Files (*.*)|*.*||",
                                                   "|*.dxf|*.dxf|Все файлы (*.*)|*.*||"};
inline constexpr TwoLanguageText kPostprocessorLoadedWithMistake{
    "\nERROR!!!\n\nThe file of the postprocessor  '%s'  has been loaded with a mistake!!!  "
    "\nChoose an other postprocessor\n",
    "\nОШИБКА!!!\n\nФайл постпроцессора  '%s'  был загружен с ошибкой!!!  \nВыбери другой постпроцессор\n"};
inline constexpr TwoLanguageText kNcFileCreated{"\n\rFile %s is successfully created",
                                                "\n\rФайл %s успешно создан"};
// The same when contours of the drawing have no cutting path and so are not in the program. %s: the path; %i: how
// many contours.
inline constexpr TwoLanguageText kNcFileCreatedContoursLeft{
    "\n\rFile %s is successfully created, but contours left without a cutting path are not in it: %i",
    "\n\rФайл %s успешно создан, но контуров без траектории резки в нём нет: %i"};
// The NC program could not be written; the old file, if any, is left as it was. %s: the path, then why.
inline constexpr TwoLanguageText kNcFileNotWritten{
    "\nERROR!!!\n\nThe file  '%s'  could not be written:\n%s\n\nNothing has been changed.",
    "\nОШИБКА!!!\n\nФайл  '%s'  записать не удалось:\n%s\n\nНичего не изменено."};
// NCCreate in a drawing that has no cutting path: no dialog is shown and no file written.
inline constexpr TwoLanguageText kNoCuttingPath{
    "\n\rThe drawing has no cutting path: no NC program is written. Make the path first (NCSliceAuto).",
    "\n\rВ чертеже нет пути резки: программа ЧПУ не записана. Сначала постройте путь (NCSliceAuto)."};
// Why kNcFileNotWritten: a move of a path group held a number that is not finite. %s: the group's name.
inline constexpr TwoLanguageText kNcNumberNotFinite{
    "the path group %s holds a number that is not finite (an infinity or NaN), which no machine can take; "
    "check the group's contour and the lead-in and lead-out settings",
    "группа пути %s содержит число, не являющееся конечным (бесконечность или NaN), которое станок не примет; "
    "проверьте контур группы и настройки подвода и отвода"};
// The same before the first path group, in the program's start (its header values).
inline constexpr TwoLanguageText kNcStartNumberNotFinite{
    "the start of the program holds a number that is not finite (an infinity or NaN), which no machine can take; "
    "check the job's material and sheet values",
    "начало программы содержит число, не являющееся конечным (бесконечность или NaN), которое станок не примет; "
    "проверьте материал и размеры листа задания"};
// The written file could not be opened for the user. %s: the path, then why.
inline constexpr TwoLanguageText kNcFileNotOpened{"\n\rThe file %s could not be opened in the editor: %s",
                                                  "\n\rФайл %s не удалось открыть в редакторе: %s"};

// [SECTION] The program-creation dialog
// A feed of 0 (or no number) at OK; %s: the feed's label.
inline constexpr TwoLanguageText kFeedNotPositive{"%s must be greater than 0.", "%s: значение должно быть больше 0."};
inline constexpr TwoLanguageText kPostprocessorFileFilter{"*.MXT|*.MXT|All Files (*.*)|*.*||",
                                                          "*.MXT|*.MXT|Все файлы (*.*)|*.*||"};
inline constexpr TwoLanguageText kCreateProgramTitle{"Create program", "Создание программы"};
inline constexpr TwoLanguageText kProgramGroupText{"Program", "Программа"};
inline constexpr TwoLanguageText kNameProgramText{"Name program", "Имя программы"};
inline constexpr TwoLanguageText kFileNameText{"File name", "Имя файла"};
inline constexpr TwoLanguageText kSelectText{"Select...", "Выбрать..."};
inline constexpr TwoLanguageText kMachineGroupText{"Machine", "Станок"};
inline constexpr TwoLanguageText kPostprocessorText{"Postprocessor", "Постпроцессор"};
inline constexpr TwoLanguageText kCuttingFeedText{"Cutting feed", "Скорость резки"};
inline constexpr TwoLanguageText kCuttingFeedTool2Text{"Cutting feed Tool 2", "Скорость резки инструмент 2"};
inline constexpr TwoLanguageText kEngraveFeedText{"Engrave feed", "Скорость гравировки"};
inline constexpr TwoLanguageText kEngraveAndMarkFeedText{"Engrave and mark feed",
                                                         "Скорость гравировки и маркировки"};
inline constexpr TwoLanguageText kMarkFeedText{"Mark feed", "Скорость маркировки"};
inline constexpr TwoLanguageText kHeatTreatmentFeedText{"Heat Treatment feed", "Скорость термообработки"};
inline constexpr TwoLanguageText kOkText{"OK", "OK"};
inline constexpr TwoLanguageText kCancelText{"Cancel", "Отмена"};

// NCPlay and NCPlay1 at a terminal, after the play: the marker's steps and the time a screen would have taken.
inline constexpr TwoLanguageText kPlayedAtTerminalText{
    "\n\rThe cutting path was played: %llu steps of the marker, %.1f s on a screen. A terminal shows no drawing: "
    "run cadhost with --play-svg OUT.svg to write the played cut as an animated picture, and open it in a web "
    "browser.",
    "\n\rТраектория резки показана: шагов маркера %llu, %.1f с на экране. Терминал не показывает чертёж: "
    "запустите cadhost с --play-svg OUT.svg, чтобы записать показ резки в анимированный рисунок, и откройте его "
    "в браузере."};

// [SECTION] The check of a written program
// The program is written and kept, but its check found faults: the lines after it name each. %s: the path.
inline constexpr TwoLanguageText kNcFileCreatedWithFaults{
    "\n\rFile %s is written, but the check of the program found faults: mend them before it is cut",
    "\n\rФайл %s записан, но проверка программы нашла ошибки: исправьте их до резки"};
// After the faults: contours of the drawing without a cutting path. %i: how many.
inline constexpr TwoLanguageText kNcContoursLeftLine{"\n\r  contours left without a cutting path are not in it: %i",
                                                     "\n\r  контуров без траектории резки в нём нет: %i"};
// One fault of a path group: the contour's number, the group's number, a point on the contour, the fault, and
// the program line.
inline constexpr TwoLanguageText kNcFaultOfContour{"\n\r  contour %i (path group %i) at %s: %s, line %i",
                                                   "\n\r  контур %i (группа пути %i) в точке %s: %s, строка %i"};
// One fault of a block that belongs to no path group: the line and the fault.
inline constexpr TwoLanguageText kNcFaultOfLine{"\n\r  line %i: %s", "\n\r  строка %i: %s"};
// More faults than are listed. %i: how many more.
inline constexpr TwoLanguageText kNcMoreFaults{"\n\r  ... and %i more", "\n\r  ... и ещё %i"};
inline constexpr TwoLanguageText kNcFaultCharacter{"the character \"%s\" is part of no word a controller reads",
                                                   "символ \"%s\" не входит ни в одно слово, которое читает станок"};
inline constexpr TwoLanguageText kNcFaultNestedComment{"a comment inside a comment", "комментарий внутри комментария"};
inline constexpr TwoLanguageText kNcFaultUnclosedComment{"a parenthesis \"%s\" without its pair",
                                                         "скобка \"%s\" без пары"};
inline constexpr TwoLanguageText kNcFaultEmptyAddress{"the address %s without its number", "адрес %s без числа"};
inline constexpr TwoLanguageText kNcFaultDoubledAddress{"%s twice in one block", "%s дважды в одном кадре"};
inline constexpr TwoLanguageText kNcFaultLongNumber{"a number of more than 12 digits before the point",
                                                    "число, в целой части которого больше 12 цифр"};
inline constexpr TwoLanguageText kNcFaultZeroFeed{"a cutting move with a feed of zero as printed",
                                                  "рабочее перемещение с нулевой подачей в программе"};
inline constexpr TwoLanguageText kNcFaultNotCut{"not cut at all", "не вырезан совсем"};
inline constexpr TwoLanguageText kNcFaultNotCutWhole{"not cut whole (%s is left)", "вырезан не целиком (осталось %s)"};
inline constexpr TwoLanguageText kNcFaultCutTwice{"cut more than once (%.3f cut for a path of %.3f)",
                                                  "вырезан больше одного раза (%.3f резки на путь %.3f)"};
inline constexpr TwoLanguageText kNcFaultCutOffPath{"a cut where no path group cuts",
                                                    "резка там, где её нет ни в одной группе пути"};
inline constexpr TwoLanguageText kNcFaultUncompensated{
    "a closed contour with a lead-in cut without kerf compensation (on the line, a kerf too large or small)",
    "замкнутый контур с подводом вырезан без коррекции на ширину реза (по линии, на ширину реза не в размер)"};
inline constexpr TwoLanguageText kNcFaultCompensationOnArc{"kerf compensation turned on in an arc",
                                                           "коррекция на ширину реза включена на дуге"};
inline constexpr TwoLanguageText kNcFaultShortEntry{
    "kerf compensation turned on along a move of %.4f, not longer than the kerf radius %.4f (make the lead-in "
    "longer or the kerf smaller)",
    "коррекция на ширину реза включена на перемещении %.4f, не длиннее радиуса реза %.4f (удлините подвод или "
    "уменьшите ширину реза)"};
inline constexpr TwoLanguageText kNcFaultCompensationInLeadOut{"kerf compensation turned on in the lead-out",
                                                               "коррекция на ширину реза включена на отводе"};
inline constexpr TwoLanguageText kNcFaultArcBelowKerf{
    "an arc of radius %.4f cut on its inside with kerf compensation, not larger than the kerf radius %.4f",
    "дуга радиуса %.4f вырезается с внутренней стороны с коррекцией, не больше радиуса реза %.4f"};
inline constexpr TwoLanguageText kNcFaultHoleCutOutside{
    "a hole cut with the tool outside it (a kerf too large)",
    "отверстие вырезано с инструментом снаружи (больше на ширину реза)"};
inline constexpr TwoLanguageText kNcFaultOutlineCutInside{
    "an outline cut with the tool inside it (a part a kerf too small)",
    "внешний контур вырезан с инструментом внутри (деталь меньше на ширину реза)"};
// %i: the path group of the contour around it.
inline constexpr TwoLanguageText kNcFaultCutAfterEnclosing{
    "cut after the contour around it (path group %i), which has cut the part free",
    "вырезан после охватывающего контура (группа пути %i), который уже освободил деталь"};
inline constexpr TwoLanguageText kNcFaultGouge{
    "a move of %.4f in a concave corner that the tool, half a kerf off the line, cannot reach without cutting "
    "into the part",
    "перемещение %.4f во внутреннем углу, до которого инструмент на половине ширины реза от линии не дойдёт, не "
    "врезавшись в деталь"};
// A closed contour of the drawing that contour creation left out, drawn with arcs shorter than the smallest
// segment only: no path cuts it. %s: a point on it; %.4f: its extent.
inline constexpr TwoLanguageText kNcContourLeftOut{
    "\n\r  the closed contour at %s, %.4f across, is not in the program: it is finer than the smallest segment "
    "and contour creation left it out",
    "\n\r  замкнутого контура в точке %s размером %.4f в программе нет: он мельче наименьшего сегмента, и "
    "создание контуров его пропустило"};
// An open contour whose ends, or whose ends and those of other open contours, lie within a hundredth of a
// millimetre: it is cut on its line, a kerf too large, where a hole or outline was meant. %i: the contour's
// number; %s: a point on it; %.4f: the widest gap; %s: the joining distance that would close it.
inline constexpr TwoLanguageText kNcNearlyClosedContour{
    "\n\r  open contour %i at %s is cut on its line: it would be closed with a gap of %.4f; a joining distance of "
    "%s (NCConfig, Options page) and NCCreateContour would close it",
    "\n\r  открытый контур %i в точке %s режется по линии: он замкнулся бы при зазоре %.4f; расстояние соединения "
    "%s (NCConfig, страница Options) и NCCreateContour замкнут его"};
