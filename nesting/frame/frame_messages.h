// Messages of the nesting module's state and settings.
#pragma once

#include "cadlib/messages.h"

// Printf argument: the line-type name.
inline constexpr TwoLanguageText kCannotLoadLinetype{"\nERROR. I can't load line type %s ",
                                                     "\nОШИБКА. Не могу загрузить тип линии %s "};
// Printf argument: the line-type name (the CAM layer set's line types).
inline constexpr TwoLanguageText kCannotReadLinetype{"\nERROR. I can't load line type %s ",
                                                     "\nОШИБКА. Не могу прочитать тип линии %s "};
// The Unit setting differs from the unit of the loaded job (switched since the job was loaded, or a job file
// that names another unit): the job's lengths stay in the job's unit. Printf arguments: the setting's unit, the
// job file, the job's unit twice.
inline constexpr TwoLanguageText kJobKeepsItsUnit{
    "\n\rThe unit is now %s, but the job %s is in %s: it is nested and its sheets are drawn in %s.",
    "\n\rЕдиница измерения теперь: %s, но задание %s задано в единицах: %s. Раскрой задания и его листы "
    "остаются в этих единицах (%s)."};
inline constexpr TwoLanguageText kUnitNameInches{"inches", "дюймы"};
inline constexpr TwoLanguageText kUnitNameMillimetres{"millimetres", "миллиметры"};
