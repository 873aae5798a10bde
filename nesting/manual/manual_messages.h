// Messages of the manual part commands and of their insert dialog.
#pragma once

#include "cadlib/messages.h"

inline constexpr TwoLanguageText kSelectPartPrompt{"\n\rSelect Part [Enter-quit]", "\n\rВыбери деталь [Enter-выход]"};
// Printf arguments: the type's block name, its copies on the sheet, its quantity.
inline constexpr TwoLanguageText kPartCountOnSheet{"\n\r%s=%i/%i\n\r", "\n\r%s=%i/%i\n\r"};
inline constexpr TwoLanguageText kCannotPlaceDetail{"I can not place this detail    ",
                                                    "Не могу разместить эту деталь    "};
// A manual part command or NestInfo before the loaded job was nested. Printf argument: the command's title.
inline constexpr TwoLanguageText kStartNestingFirst{
    "Execute the command 'Start Nesting'.     \r\nThen repeat the command '%s'    ",
    "Выполните команду 'Разместить детали'.     \r\nЗатем повторите команду '%s'    "};
// The title InsertPart's messages give it.
inline constexpr TwoLanguageText kInsertPartTitle{"Insert Part", "Вставить деталь"};
// A manual part command or NestInfo where no job is in memory (none loaded in this session, e.g. a nested sheet
// opened anew). Printf argument: the command's title.
inline constexpr TwoLanguageText kNoJobInMemory{
    "No nesting job is loaded in this session, so the parts of this sheet are not known.     \r\nLoad the job "
    "(OpenFileNesting) and nest it (StartNestingAdv), then repeat the command '%s'    ",
    "В этом сеансе задание на раскрой не загружено, поэтому детали этого листа неизвестны.     \r\nЗагрузите "
    "задание (OpenFileNesting) и выполните раскрой (StartNestingAdv), затем повторите команду '%s'    "};
// The job was nested, but the drawing holds none of its sheets (the sheet was undone, or another drawing is
// current). Printf arguments: the job file, the command's title.
inline constexpr TwoLanguageText kNoSheetOfTheJobShown{
    "The drawing holds no sheet of the nested job %s.     \r\nShow a sheet (DrawPartNesting, NextListNesting) "
    "or nest the job again (StartNestingAdv), then repeat the command '%s'    ",
    "Чертеж не содержит ни одного листа раскроя задания %s.     \r\nПокажите лист (DrawPartNesting, "
    "NextListNesting) или выполните раскрой снова (StartNestingAdv), затем повторите команду '%s'    "};
// The drawing holds a sheet of another job file than the one in memory. Printf arguments: the sheet's job file,
// the loaded job file, the command's title.
inline constexpr TwoLanguageText kSheetOfAnotherJob{
    "The sheet in the drawing was nested from the job %s, not from the loaded job %s.     \r\nLoad its job "
    "(OpenFileNesting) and nest it (StartNestingAdv), then repeat the command '%s'    ",
    "Лист в чертеже получен раскроем задания %s, а не загруженного задания %s.     \r\nЗагрузите его задание "
    "(OpenFileNesting) и выполните раскрой (StartNestingAdv), затем повторите команду '%s'    "};

// The insert dialog.
inline constexpr TwoLanguageText kInsertDialogCaption{"Add a detail on the current stock",
                                                      "Добавить деталь на текущий лист"};
inline constexpr TwoLanguageText kInsertAutomaticGroupText{"Insert Automatic", "Вставить Автоматически"};
inline constexpr TwoLanguageText kInsertManualGroupText{"Insert Manual", "Вставить в ручную"};
inline constexpr TwoLanguageText kInsertButtonText{"Insert", "Вставить"};
inline constexpr TwoLanguageText kInsertPlus0ButtonText{"Insert +0", "Вставить +0"};
inline constexpr TwoLanguageText kInsertPlus90ButtonText{"Insert +90", "Вставить +90"};
inline constexpr TwoLanguageText kInsertPlus180ButtonText{"Insert +180", "Вставить +180"};
inline constexpr TwoLanguageText kInsertMinus90ButtonText{"Insert -90", "Вставить -90"};
inline constexpr TwoLanguageText kInsertCancelButtonText{"Cancel", "Отмена"};
inline constexpr TwoLanguageText kInsertFileNameLabelText{"File Name:", "Имя файла:"};

// Headings of the insert grid.
inline constexpr TwoLanguageText kHeadingNumber{"№", "№"};
inline constexpr TwoLanguageText kHeadingFullPath{"Full Patch Name", "Полный путь к файлу"};
inline constexpr TwoLanguageText kHeadingFileName{"File Name", "Имя файла"};
inline constexpr TwoLanguageText kHeadingWidth{"Width", "Ширина"};
inline constexpr TwoLanguageText kHeadingHeight{"Height", "Высота"};
inline constexpr TwoLanguageText kHeadingQuantity{"Qty", "Кол-во"};
inline constexpr TwoLanguageText kHeadingGrain{"Grain angle", "Угол волокон"};
inline constexpr TwoLanguageText kHeadingRotation{"Type Rotate", "Тип поворота"};
inline constexpr TwoLanguageText kHeadingDelta{"Delta angle", "Инкремент угла"};
inline constexpr TwoLanguageText kHeadingSector{"Angular sector", "Угловой сектор"};
inline constexpr TwoLanguageText kHeadingPriority{"Priority", "Приоритет"};

// Printf argument: the type's name. The same text in both languages.
inline constexpr TwoLanguageText kFileAlreadyInTable{"File  %s  already is present at the table",
                                                     "File  %s  already is present at the table"};
// Printf argument: the type's name. The same text in both languages.
inline constexpr TwoLanguageText kAllDetailsPlaced{"All details '%s' are placed", "All details '%s' are placed"};

// After a manual part command: a part it placed now lies over another part (or a clamp). Manual placing makes no
// collision test and refuses nothing; the cut would make the one part a hole of the other. Printf arguments: the
// moved part's block name and position, the other's block name and position.
inline constexpr TwoLanguageText kPartOverlapsPart{
    "\n\rPart '%s' at (%.2f, %.2f) overlaps part '%s' at (%.2f, %.2f): move one of them before cutting the sheet.",
    "\n\rДеталь '%s' в точке (%.2f, %.2f) перекрывает деталь '%s' в точке (%.2f, %.2f): передвиньте одну из них "
    "до резки листа."};
// After a manual part command: a part it placed lies (partly) off the stock or over one of its cut-outs. Printf
// arguments: the part's block name and position, the stock's block name.
inline constexpr TwoLanguageText kPartLeavesStock{
    "\n\rPart '%s' at (%.2f, %.2f) leaves the stock '%s': move it onto the sheet before cutting the sheet.",
    "\n\rДеталь '%s' в точке (%.2f, %.2f) выходит за заготовку '%s': передвиньте её на лист до резки листа."};
// The sheet in the drawing draws a part otherwise than the part's drawing as the job was loaded: the drawing was
// changed after the sheet was nested. Printf arguments: the part's block name, its drawing.
inline constexpr TwoLanguageText kPartDrawingDiffers{
    "\n\rThe part '%s' on this sheet differs from its drawing %s as the job was loaded: the drawing was changed "
    "after the sheet was nested. The job places and counts the part of the drawing; nest the job again before "
    "cutting, or load the job with the drawing the sheet was nested with.",
    "\n\rДеталь '%s' на этом листе отличается от своего чертежа %s, с которым загружено задание: чертеж изменён "
    "после раскроя листа. Задание размещает и считает деталь по чертежу; выполните раскрой заново перед резкой "
    "или загрузите задание с чертежом, по которому выполнен раскрой листа."};
// A block reference on the shown sheet that is no part, stock or clamp of the job (its block was renamed, or its
// part is no longer in the job): it is cut, but nothing counts it. Printf arguments: block name, x, y.
inline constexpr TwoLanguageText kReferenceIsNoPart{
    "\n\rThe block '%s' at (%.2f, %.2f) on this sheet is no part of the job: it will be cut, but it is not "
    "counted. Erase it, or nest the job again before cutting the sheet.",
    "\n\rБлок '%s' в точке (%.2f, %.2f) на этом листе не является деталью задания: он будет вырезан, но не "
    "учитывается. Удалите его или выполните раскрой заново до резки листа."};
// Lines, arcs, circles or polylines on the shown sheet outside every part (a part exploded, or drawn by hand):
// they are cut, but they are no part. Printf arguments: how many, x and y of the first one's first point.
inline constexpr TwoLanguageText kLooseOutlines{
    "\n\r%d outlines on this sheet belong to no part (an exploded part, or lines drawn by hand), the first at "
    "(%.2f, %.2f): they will be cut, but they are no part, and they are not counted. Undo the EXPLODE or erase "
    "them before cutting the sheet.",
    "\n\r%d контуров на этом листе не принадлежат ни одной детали (расчленённая деталь или нарисованные линии), "
    "первый в точке (%.2f, %.2f): они будут вырезаны, но не являются деталью и не учитываются. Отмените EXPLODE "
    "или удалите их до резки листа."};
// A part on the shown sheet over the outlines that belong to no part. Printf arguments: block name, x, y.
inline constexpr TwoLanguageText kPartOverlapsLooseOutlines{
    "\n\rPart '%s' at (%.2f, %.2f) overlaps outlines that belong to no part: move it before cutting the sheet.",
    "\n\rДеталь '%s' в точке (%.2f, %.2f) перекрывает контуры, не принадлежащие ни одной детали: передвиньте её "
    "до резки листа."};
