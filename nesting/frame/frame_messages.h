// Messages of the nesting module's state and settings.
#pragma once

#include "cadlib/messages.h"

// Printf argument: the line-type name.
inline constexpr TwoLanguageText kCannotLoadLinetype{"\nERROR. I can't load line type %s ",
                                                     "\nОШИБКА. Не могу загрузить тип линии %s "};
// Printf argument: the line-type name (the CAM layer set's line types).
inline constexpr TwoLanguageText kCannotReadLinetype{"\nERROR. I can't load line type %s ",
                                                     "\nОШИБКА. Не могу прочитать тип линии %s "};
// The Unit setting was switched while a job is loaded: the job's lengths stay in the unit it was loaded in.
// Printf arguments: the setting's unit, the job file, the job's unit twice.
inline constexpr TwoLanguageText kJobKeepsItsUnit{
    "\n\rThe unit is now %s, but the job %s was loaded in %s: it is nested and its sheets are drawn in %s until "
    "it is loaded again (OpenFileNesting).",
    "\n\rЕдиница измерения теперь: %s, но задание %s загружено в единицах: %s. Раскрой задания и его листы "
    "остаются в этих единицах (%s), пока задание не загружено заново (OpenFileNesting)."};
inline constexpr TwoLanguageText kUnitNameInches{"inches", "дюймы"};
inline constexpr TwoLanguageText kUnitNameMillimetres{"millimetres", "миллиметры"};
