// The table of registry values behind the settings: one entry per value, walked by the reader and the writer.
#include "laser/settings/settings_values.h"

#include <climits>

#include "cadlib/material_file.h"
#include "cadlib/shared_settings.h"
#include <cstdint>

#include <array>
#include <string_view>

namespace {

using S = CLaserSettings;

// Makes an entry that reads and writes the string field under `name`. Its rule for an absent value
// stays Keep, so the field keeps what it held.
constexpr SettingValue Text(const char* name, std::string S::*field) {
    return {.name = name, .kind = SettingKind::Text, .text = field};
}
// Works like Text, but an absent value copies ColorFeed's text. That is why ColorFeed must come
// earlier in kSettingValues than every entry built here.
constexpr SettingValue TextOrColorFeed(const char* name, std::string S::*field) {
    return {.name = name, .kind = SettingKind::Text, .text = field, .missing = MissingRule::ColorFeed};
}
// The ReadOnlyText kind fails IsWrittenSetting, so the writer skips these entries while the reader
// still fills their fields.
constexpr SettingValue ReadOnly(const char* name, std::string S::*field) {
    return {.name = name, .kind = SettingKind::ReadOnlyText, .text = field};
}
// The Folder kind makes the reader end the text with '\' after reading it.
constexpr SettingValue Folder(const char* name, std::string S::*field) {
    return {.name = name, .kind = SettingKind::Folder, .text = field};
}
// The range keeps the struct defaults, 0 to kMaxSettingNumber with both bounds included, so a
// plain Real rejects negatives. `format` sets both the written text and StoredDecimals.
constexpr SettingValue Real(const char* name, double S::*field, const char* format) {
    return {.name = name, .kind = SettingKind::Real, .real = field, .format = format};
}
// Only `high` changes, so an angle must lie in [0, 360]: 360 passes and 370 is out of range.
constexpr SettingValue Angle(const char* name, double S::*field, const char* format) {
    return {.name = name, .kind = SettingKind::Real, .real = field, .format = format, .high = kMaxSettingAngle};
}
// A lead's length: at most a tenth of a metre (a lead-in span of 99999 pierced the outline 96 m away from it); a
// lead-in above zero, since one of 0 cut every hole on its line without compensation.
constexpr double kMaxLeadSpan = 100.0;
// This is the lead-in's lower bound. Because the bound is included, 0.01 passes and 0.005 is
// rejected; the lead-out passes 0.0 here instead.
constexpr double kMinLeadInSpan = 0.01;
// The range is [low, 100]. The format is fixed at "%f", so StoredDecimals gives 6 decimals, or 8
// in inches once Length marks the entry.
constexpr SettingValue LeadSpan(const char* name, double S::*field, double low) {
    return {.name = name, .kind = SettingKind::Real, .real = field, .format = "%f", .low = low, .high = kMaxLeadSpan};
}
// MissingRule::Number makes an absent value, or one outside the range, take `fallback` instead of
// the field's default.
constexpr SettingValue RealOr(const char* name, double S::*field, const char* format, double fallback) {
    return {.name = name,
            .kind = SettingKind::Real,
            .real = field,
            .format = format,
            .missing = MissingRule::Number,
            .fallback = fallback};
}
// A coordinate may lie on either side of the origin.
constexpr SettingValue CoordinateOr(const char* name, double S::*field, const char* format, double fallback) {
    // The entry is built as a RealOr first, so the fallback and the Number rule carry over.
    SettingValue value = RealOr(name, field, format, fallback);
    // Only the lower bound widens, giving [-1e6, 1e6]. Fallbacks such as -kZoneFar (-200000)
    // therefore lie inside it.
    value.low = -kMaxSettingNumber;
    return value;
}
// An integer setting takes any whole number an int holds; a one-byte one any that fits a byte, signed or not.
constexpr SettingValue Integer(const char* name, int S::*field) {
    // With the full int range, the range test never rejects a whole number that was parsed into an
    // int.
    return {.name = name, .kind = SettingKind::Integer, .integer = field, .low = INT_MIN, .high = INT_MAX};
}
// `fallback` is a double member shared with the Real entries, so the int is converted to store it
// there.
constexpr SettingValue IntegerOr(const char* name, int S::*field, int fallback) {
    return {.name = name,
            .kind = SettingKind::Integer,
            .integer = field,
            .missing = MissingRule::Number,
            .fallback = static_cast<double>(fallback),
            .low = INT_MIN,
            .high = INT_MAX};
}
// The range [-128, 255] accepts a byte read either signed or unsigned. Per SettingKind::Byte, only
// the low byte of the integer reaches the int8_t field.
constexpr SettingValue Byte(const char* name, std::int8_t S::*field) {
    return {.name = name, .kind = SettingKind::Byte, .byte = field, .low = INT8_MIN, .high = UINT8_MAX};
}
// No field pointer is set, so the kind alone chooses the reader's and writer's handling for Unit
// and Language.
constexpr SettingValue Special(const char* name, SettingKind kind) { return {.name = name, .kind = kind}; }
// No field pointer is set. The reader checks each of the three coordinates against [-1e6, 1e6].
constexpr SettingValue HomePoint(const char* name) {
    return {.name = name, .kind = SettingKind::PointHome, .low = -kMaxSettingNumber};
}

// A length: converted with the unit of the settings and stored with more decimals in inches.
constexpr SettingValue Length(SettingValue value) {
    // The flag makes StoredDecimals add two decimals in inches and marks the value for conversion
    // with Unit.
    value.length = true;
    return value;
}

// A number that must be above 0 and at most `high`, as a job takes it.
constexpr SettingValue AboveZero(SettingValue value, double high) {
    // The default low of 0 includes zero, so this flag adds the strict test: a Thin of 0 fails
    // SettingInRange.
    value.aboveZero = true;
    value.high = high;
    return value;
}
// A whole number of a few choices or a count, its fallback told in place of one outside them.
constexpr SettingValue IntegerIn(const char* name, int S::*field, int fallback, int low, int high) {
    // An example with IntegerIn(UnloadOption, 0, 0, 3): a read of 4 lies outside [0, 3], so the
    // field takes the fallback 0.
    SettingValue value = IntegerOr(name, field, fallback);
    value.low = low;
    value.high = high;
    return value;
}

// A setting the nesting module reads too: its name, range and stand-in from the one statement of both.
constexpr SettingValue Shared(const SharedIntegerSetting& shared, int S::*field) {
    // The name, fallback and bounds come from the SharedIntegerSetting, so this table and the
    // nesting module use one definition. The field is passed separately because the name does not
    // come from KS_SETTING.
    return IntegerIn(shared.name, field, shared.standIn, shared.low, shared.high);
}

// The value's name is the field's name.
#define KS_SETTING(field) #field, &S::field

// Fallbacks of the zone points: the defaults of the fields.
constexpr double kZoneFar = 200000.0;
// This is the Y fallback of zones 1 and 3. kZoneFar supplies the far coordinate of each zone, with
// its sign.
constexpr double kZoneSide = 3000.0;

// The element type and count are deduced from the initializers. Order is reading order, so a new
// entry that falls back to another entry, or depends on one, must be placed after it.
constexpr std::array kSettingValues = {
    ReadOnly(KS_SETTING(FileHelp)),
    ReadOnly(KS_SETTING(FileTutorial)),
    Text(KS_SETTING(TypeLineMove)),
    Text(KS_SETTING(TypeLineFeed)),
    Text(KS_SETTING(TypeLineStock)),
    Text(KS_SETTING(TypeNoCloseLine)),
    Text(KS_SETTING(TypeEngraveLine)),
    Text(KS_SETTING(TypeEngraveAndMarkLine)),
    Text(KS_SETTING(TypeMarkLine)),
    Text(KS_SETTING(TypeCommonLine)),
    Text(KS_SETTING(TypeInsideCutLine)),
    Text(KS_SETTING(TypeJumperLine)),
    Real(KS_SETTING(ScaleLineFeed), "%f"),
    Text(KS_SETTING(ColorMove)),
    Text(KS_SETTING(ColorFeed)),
    TextOrColorFeed(KS_SETTING(ColorFeed_G40)),
    TextOrColorFeed(KS_SETTING(ColorFeed_G41)),
    TextOrColorFeed(KS_SETTING(ColorFeed_G42)),
    Text(KS_SETTING(ColorProfInside)),
    Text(KS_SETTING(ColorProfOutside)),
    Text(KS_SETTING(ColorProfT2Inside)),
    Text(KS_SETTING(ColorProfT2Outside)),
    Text(KS_SETTING(ColorProfUnclose)),
    Text(KS_SETTING(ColorProfInsideNL)),
    Text(KS_SETTING(ColorProfOutsideNL)),
    Text(KS_SETTING(ColorStock)),
    Text(KS_SETTING(ColorNoCloseLine)),
    Text(KS_SETTING(ColorEngraveLine)),
    Text(KS_SETTING(ColorEngraveAndMarkLine)),
    Text(KS_SETTING(ColorMarkLine)),
    Text(KS_SETTING(ColorHeatTreatmentLine)),
    Text(KS_SETTING(ColorCommonLine)),
    Text(KS_SETTING(ColorInsideCutLine)),
    Text(KS_SETTING(ColorJumperLineOutside)),
    Text(KS_SETTING(ColorJumperLineInside)),
    Text(KS_SETTING(ColorMarkPoint)),
    Text(KS_SETTING(PDMODE)),
    Text(KS_SETTING(PDSIZE)),
    Length(HomePoint("PointHome")),
    Integer(KS_SETTING(ModeStartPoint)),
    Integer(KS_SETTING(ModeEndPoint)),
    Integer(KS_SETTING(CutLineDirection)),
    Integer(KS_SETTING(CutEngraveType)),
    Integer(KS_SETTING(ModeUseJumperInStartPoint)),
    Integer(KS_SETTING(ModeCutInnerContoursFirst)),
    Integer(KS_SETTING(ModeCheckGeom)),
    Angle(KS_SETTING(Angle), "%f"),
    Special("Unit", SettingKind::Unit),
    Special("LangMenu", SettingKind::Language),
    Text(KS_SETTING(Material)),
    Text(KS_SETTING(Material_Num)),
    ReadOnly(KS_SETTING(DirInstall)),
    Folder(KS_SETTING(DirMaterial)),
    Text(KS_SETTING(TypeMachine)),
    Text(KS_SETTING(Postprocessor)),
    Folder(KS_SETTING(DirPostprocessor)),
    Real(KS_SETTING(FeedCut), "%f"),
    Real(KS_SETTING(FeedCutT2), "%f"),
    Real(KS_SETTING(EngraveCut), "%f"),
    Real(KS_SETTING(EngraveAndMarkCut), "%f"),
    Real(KS_SETTING(MarkCut), "%f"),
    Real(KS_SETTING(HeatTreatmentCut), "%f"),
    Real(KS_SETTING(FeedRapid), "%f"),
    Real(KS_SETTING(TimeLaserOnOff), "%f"),
    Length(Real(KS_SETTING(BridgeWidth), "%f")),
    Length(Real(KS_SETTING(JamperLenOut), "%f")),
    Length(Real(KS_SETTING(JamperLenIn), "%f")),
    Length(Real(KS_SETTING(JamperWidth), "%f")),
    Integer(KS_SETTING(UseJamper)),
    Integer(KS_SETTING(UseMarkPoint)),
    Length(Real(KS_SETTING(DistZAxisTrackingSensorON), "%f")),
    Length(Real(KS_SETTING(DistZAxisTrackingSensorOFF), "%f")),
    Length(Real(KS_SETTING(DiameterTool), "%f")),
    Length(LeadSpan(KS_SETTING(LeadInSpan), kMinLeadInSpan)),
    Length(LeadSpan(KS_SETTING(LeadOutSpan), 0.0)),
    Byte(KS_SETTING(ZahodTypePoint)),
    Length(CoordinateOr(KS_SETTING(StockPointOriginX), "%f", 0.0)),
    Length(CoordinateOr(KS_SETTING(StockPointOriginY), "%f", 0.0)),
    Length(CoordinateOr(KS_SETTING(StockPointOriginZ), "%f", 0.0)),
    Byte(KS_SETTING(UnloadZahodType)),
    Byte(KS_SETTING(UnloadZahod_CurentCutWinZona)),
    CoordinateOr(KS_SETTING(Zone1PointX), "%f", -kZoneFar),
    CoordinateOr(KS_SETTING(Zone1PointY), "%f", kZoneSide),
    CoordinateOr(KS_SETTING(Zone1PointZ), "%f", 0.0),
    CoordinateOr(KS_SETTING(Zone2PointX), "%f", 0.0),
    CoordinateOr(KS_SETTING(Zone2PointY), "%f", kZoneFar),
    CoordinateOr(KS_SETTING(Zone2PointZ), "%f", 0.0),
    CoordinateOr(KS_SETTING(Zone3PointX), "%f", kZoneFar),
    CoordinateOr(KS_SETTING(Zone3PointY), "%f", kZoneSide),
    CoordinateOr(KS_SETTING(Zone3PointZ), "%f", 0.0),
    CoordinateOr(KS_SETTING(Zone4PointX), "%f", 0.0),
    CoordinateOr(KS_SETTING(Zone4PointY), "%f", kZoneFar),
    CoordinateOr(KS_SETTING(Zone4PointZ), "%f", 0.0),
    Length(RealOr(KS_SETTING(ZoneMaxDistOffset), "%f", 100.0)),
    Byte(KS_SETTING(AutoDelSementStatus)),
    Length(Real(KS_SETTING(AutoDelSementMinSize), "%.4f")),
    Length(Real(KS_SETTING(AutoDelSementMinChord), "%.4f")),
    Length(AboveZero(Real(KS_SETTING(Thin), "%f"), kMaxSettingNumber)),
    AboveZero(Real(KS_SETTING(Density), "%e"), kMaxMaterialDensity),
    Length(Real(KS_SETTING(MarkingLineLength), "%6.4f")),
    Integer(KS_SETTING(AutoDelCopy)),
    Integer(KS_SETTING(AutoConnect)),
    Real(KS_SETTING(AutoConnectDist), "%.10f"),
    Integer(KS_SETTING(WarnUnclose)),
    Integer(KS_SETTING(Warn3Point)),
    Integer(KS_SETTING(CheckIntersect)),
    Integer(KS_SETTING(AutoCorrectLeadin)),
    Integer(KS_SETTING(Nesting_Adv_UseCluster)),
    Integer(KS_SETTING(Nesting_Adv_UseHole)),
    IntegerOr(KS_SETTING(Nesting_Adv_Pressing), 0),
    IntegerOr(KS_SETTING(Nesting_Adv_TypeDeltaAngle), 1),
    IntegerOr(KS_SETTING(Nesting_Adv_DeltaAngle), 90),
    Integer(KS_SETTING(Nesting_Rect_UsePair)),
    Shared(kNestingQualitySetting, &S::Nesing_Quality),
    IntegerOr(KS_SETTING(Nesing_ClampUse), 0),
    Shared(kClampQuantitySetting, &S::Nesing_ClampQuantity),
    Length(Real(KS_SETTING(Nesing_Clamp1PozX), "%f")),
    Length(Real(KS_SETTING(Nesing_ClampingDistance), "%f")),
    Length(Real(KS_SETTING(Nesing_ClampHeight), "%f")),
    Length(Real(KS_SETTING(Nesing_ClampWidth), "%f")),
    IntegerIn(KS_SETTING(Nesing_ClampCenterList), 1, 0, 1),
    IntegerOr(KS_SETTING(TrimLineUse), 1),
    Integer(KS_SETTING(UseLoop)),
    Angle(KS_SETTING(LoopAngle), "%.4f"),
    Length(Real(KS_SETTING(LoopLength), "%.4f")),
    Length(Real(KS_SETTING(LoopRadius), "%.4f")),
    Integer(KS_SETTING(UsePower)),
    Angle(KS_SETTING(PowerAngle1), "%.4f"),
    Length(Real(KS_SETTING(PowerLength1), "%.4f")),
    Real(KS_SETTING(PowerPower1), "%.4f"),
    Angle(KS_SETTING(PowerAngle2), "%.4f"),
    Length(Real(KS_SETTING(PowerLength2), "%.4f")),
    Real(KS_SETTING(PowerPower2), "%.4f"),
    Integer(KS_SETTING(PiercingMode)),
    IntegerIn(KS_SETTING(UnloadOption), 0, 0, 3),
    IntegerOr(KS_SETTING(UnloadJump), 1),
    Length(RealOr(KS_SETTING(UnloadWindowSizeX), "%f", 0.0)),
    Length(RealOr(KS_SETTING(UnloadWindowSizeY), "%f", 0.0)),
};

#undef KS_SETTING

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const SettingValue> SettingValues() { return kSettingValues; }

// The result is found by parsing the digits after the point in `format`, then adding 2 for a
// length in inches.
int StoredDecimals(const SettingValue& value, int unit) {
    // The starting value of 6 matches printf's default precision for "%f".
    int decimals = 6;
    // A null format counts as "%f", so an entry with no format gives 6.
    const std::string_view format = value.format != nullptr ? value.format : "%f";
    const std::size_t point = format.find('.');
    // Only a format with a point that ends in 'f' is parsed. "%f" has no point and "%e" (Density)
    // does not end in 'f', so both keep 6.
    if (point != std::string_view::npos && format.back() == 'f') {
        decimals = 0;
        // The loop accumulates the digits after the point and stops before the final character or
        // at the first non-digit. For "%6.4f" the point is at index 2, the loop reads '4' and
        // stops at 'f', giving 4; "%.10f" gives 10.
        for (std::size_t i = point + 1; i + 1 < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
            decimals = decimals * 10 + (format[i] - '0');
        }
    }
    // Unit 0 is millimetres, so any other unit means inches. For example, Thin with "%f" in inches
    // gives 6 + 2 = 8.
    return value.length && unit != 0 ? decimals + 2 : decimals;
}

bool SettingInRange(const SettingValue& value, double number) {
    // Both bounds are included. A NaN fails both comparisons, so it is out of range.
    return number >= value.low && number <= value.high && (!value.aboveZero || number > 0.0);
}

// The search walks the table in order and returns the first entry whose `real` member equals
// `real`.
const SettingValue* FindSettingValue(const double CLaserSettings::*real) {
    for (const SettingValue& value : kSettingValues) {
        // Testing `value.real != nullptr` first keeps a null argument from matching the many
        // entries that have no real member.
        if (value.real != nullptr && value.real == real) return &value;
    }
    // This is reached for a field that no entry holds, and also for a null argument.
    return nullptr;
}
