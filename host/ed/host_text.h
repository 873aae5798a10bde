// The host's own words on the command line, in the product's language: one table of English and Russian forms,
// chosen when a text is shown (the modules' texts come from their own tables).
#pragma once

#include <string>
#include <string_view>

namespace host::ed {

struct HostText {
    std::string_view english;
    std::string_view russian;
};

// True when the product's language (LangMenu in the product's registry key) is Russian.
bool hostSpeaksRussian();
// The text's form in the product's language.
std::string_view localized(const HostText& text);

// [SECTION] The table
// Complaints of the prompts about an answer they cannot take (shown with a final ".").
inline constexpr HostText kNeedsIntegerText{"Requires an integer value", "Требуется целое число"};
inline constexpr HostText kIntegerRangeText{"Requires an integer between -32768 and 32767",
                                            "Требуется целое число от -32768 до 32767"};
inline constexpr HostText kNeedsNumberText{"Requires a number", "Требуется число"};
inline constexpr HostText kNeedsDistanceText{"Requires a distance or two points", "Требуется расстояние или две точки"};
inline constexpr HostText kNeedsAngleText{"Requires an angle or a second point", "Требуется угол или вторая точка"};
inline constexpr HostText kNeedsPointText{"Invalid point", "Неверная точка"};
inline constexpr HostText kNeedsKeywordText{"Invalid option keyword", "Неверное ключевое слово"};
inline constexpr HostText kNeedsTextText{"Requires a text", "Требуется текст"};
inline constexpr HostText kNeedsAnswerText{"An answer is required", "Требуется ответ"};
inline constexpr HostText kNotZeroText{"Value must not be zero", "Значение не должно быть нулем"};
inline constexpr HostText kNotNegativeText{"Value must not be negative", "Значение не должно быть отрицательным"};
inline constexpr HostText kPositiveText{"Value must be positive and not zero",
                                        "Значение должно быть положительным и не нулем"};
inline constexpr HostText kOrKeywordText{" or option keyword", " или ключевое слово"};
inline constexpr HostText kNeedsPickText{"Invalid selection. Expects a point", "Неверный выбор. Ожидается точка"};
// Selection.
inline constexpr HostText kSelectObjectsText{"\nSelect objects: ", "\nВыберите объекты: "};
inline constexpr HostText kRemoveObjectsText{"\nRemove objects: ", "\nУдалите объекты из набора: "};
inline constexpr HostText kFirstCornerText{"\nSpecify first corner: ", "\nПервый угол: "};
inline constexpr HostText kOtherCornerText{"\nSpecify opposite corner: ", "\nПротивоположный угол: "};
inline constexpr HostText kFirstFenceText{"\nSpecify first fence point: ", "\nПервая точка линии выбора: "};
inline constexpr HostText kNextFenceText{"\nSpecify next fence point or [Undo]: ",
                                         "\nСледующая точка линии выбора или [Undo]: "};
inline constexpr HostText kGroupNameText{"\nEnter group name: ", "\nИмя группы: "};
inline constexpr HostText kInvalidSelectionText{
    "\n*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL/Fence/Group/Add/Remove/Previous/Undo",
    "\n*Неверный выбор*\nОжидается точка или Window/Last/Crossing/ALL/Fence/Group/Add/Remove/Previous/Undo"};
// Argument: the count.
inline constexpr HostText kFoundText{"%zu found", "Найдено: %zu"};
// Drawings: new, open, save, close and quit. Arguments as named.
inline constexpr HostText kNoDrawingOpenText{"\nNo drawing is open.", "\nНет открытого чертежа."};
inline constexpr HostText kReplaceQuestionText{"\n%s already exists. Replace it? [Yes/No] <No>: ",  // the file
                                               "\n%s уже существует. Заменить? [Yes/No] <No>: "};
inline constexpr HostText kFileKeptText{"\n%s is kept; the drawing was not saved.",  // the file
                                        "\n%s оставлен как был; чертеж не сохранен."};
inline constexpr HostText kSavedText{"\nSaved %s", "\nСохранен %s"};  // the file
inline constexpr HostText kSaveAsOfferedText{"\nSave drawing as <%s>: ", "\nСохранить чертеж как <%s>: "};
inline constexpr HostText kSaveAsText{"\nSave drawing as: ", "\nСохранить чертеж как: "};
inline constexpr HostText kOpenNameText{"\nEnter name of drawing to open: ", "\nИмя открываемого чертежа: "};
inline constexpr HostText kOpenedText{"\nOpened %s", "\nОткрыт %s"};  // the drawing's title
// The drawing's file name, the recovery file a run that was ended from outside wrote for it.
inline constexpr HostText kRecoveryFileThereText{
    "\nUnsaved work on %s is kept in %s (a run ended by a signal wrote it): open it to take the work back.",
    "\nНесохраненная работа над %s сохранена в %s (ее записал сеанс, прерванный сигналом): откройте этот файл, "
    "чтобы вернуть работу."};
// The drawing's title, the choices ("[Yes/No/Cancel]": the keywords stay as they are typed).
inline constexpr HostText kSaveChangesText{"\nSave changes to %s? %s <Yes>: ", "\nСохранить изменения в %s? %s <Yes>: "};
inline constexpr HostText kQuitCancelledText{"\n%s stays open, unsaved: QUIT is cancelled.",  // the title
                                             "\n%s остается открытым, не сохраненным: QUIT отменен."};
// Commands.
inline constexpr HostText kRegeneratingText{"Regenerating model.", "Регенерация модели."};
inline constexpr HostText kNothingToUndoText{"Nothing to undo.", "Отменять нечего."};
// The command line's prompt, as shown (input.h's kCommandPrompt stays its mark for the readers).
inline constexpr HostText kCommandPromptText{"\nCommand: ", "\nКоманда: "};
// RECTANGLE.
inline constexpr HostText kRectangleFirstText{"\nSpecify first corner point: ", "\nУкажите первый угол: "};
inline constexpr HostText kRectangleOtherText{"\nSpecify other corner point: ", "\nУкажите другой угол: "};
inline constexpr HostText kNoRectangleText{"The corners make no rectangle: they must differ in x and in y.",
                                           "Углы не дают прямоугольника: они должны различаться по x и по y."};
// cadhost's line after --save wrote its file: "saved <file>".
inline constexpr HostText kRunSavedText{"saved ", "сохранен "};
// Shown where Esc (or Ctrl-C) cancels a prompt or the command line.
inline constexpr HostText kCancelEchoText{"*Cancel*", "*Отмена*"};
// Arguments: the segments added, the polylines they were added to (in English counted with their noun, "2
// segments"; in Russian the bare numbers, which spares the noun's three plural forms).
inline constexpr HostText kSegmentsAddedText{"%s added to %s", "Добавлено сегментов: %s, полилиний: %s"};
// Argument: the name typed.
inline constexpr HostText kUnknownCommandText{"Unknown command \"%s\".  Press F1 for help.",
                                              "Неизвестная команда \"%s\".  Нажмите F1 для справки."};

}  // namespace host::ed
