// The settings both modules read from the product's registry key, each stated once: the value's name, what a
// first start stores, the range a reader holds it to, and what it takes outside that range or when missing.
#pragma once

struct SharedIntegerSetting {
    const char* name;  // the registry value
    int initial;       // what a first start stores (the cutting-path module's default)
    int low, high;     // the range a value read is held to
    int standIn;       // what a value outside the range, or a missing one, becomes
};

// The nesting quality: a first start stores 2, below the range, and every later read makes it 3. That 2 is the
// module's own and is read as 3 without a word; another value outside the range is told.
inline constexpr SharedIntegerSetting kNestingQualitySetting{"Nesing_Quality", 2, 3, 9, 3};
// The number of clamps on a sheet.
inline constexpr SharedIntegerSetting kClampQuantitySetting{"Nesing_ClampQuantity", 0, 0, 5, 0};
