// The Profile page (bridges, jumpers, mark points, trim lines) and the Options page (clean-up and checks of contour
// creation, the lead-in correction for small circles).
#include <algorithm>
#include <climits>
#include <cmath>

#include "host/sys/number_text.h"
#include "host/ui/combo_box.h"
#include "host/ui/constants.h"
#include "laser/options/option_pages.h"
#include "laser/options/option_texts.h"
#include "laser/settings/laser_settings.h"
#include "laser/settings/settings_values.h"
#include "laser/settings/number_field_check.h"
#include "laser/settings/settings_text.h"

using host::ui::DialogTemplate;

namespace {

// [SECTION] Profile page

DialogTemplate ProfileTemplate() {
    // Four groups are stacked. The first starts at y 7, and each later one starts at l.y(), where
    // the previous close left the layout.
    DialogTemplate t("Profile", kPageWidth, kPageHeight);
    PageLayout l(t);
    // The third argument of labelEdit is the edit's id, and the constructor binds a setting to
    // each of these ids.
    l.group(kBridge, 7, 7, 376, 427).labelEdit(kBridgeWidth, 422, 249, 200).close();
    l.group(kJamper, 7, l.y(), 376, 479)
        .check(319, kUseJamper)
        .labelEdit(kOutputLengthA, 423, 254, 200)
        .labelEdit(kInputLengthB, 424, 228, 200)
        .labelEdit(kTransitionWidth, 425, 426, 200)
        .close();
    l.group(kMarkPoint, 7, l.y(), 376, 480)
        .check(477, kUseMarkPoint)
        .labelEdit(kCutLengthA, 478, 436, 200)
        .labelEdit(kPointSize, 481, 474, 200)
        .close();
    l.group(kTrimLines, 7, l.y(), 376, 550)
        .check(551, kUseTrimLines)
        .labelEdit(kDistBefore, 552, 489, 200)
        .labelEdit(kDistAfter, 553, 548, 200)
        .close();
    return t;
}

}  // namespace

// Each control id from ProfileTemplate is bound to one setting. Every edit accepts only
// kDecimalCharacters, and the real values are shown with three decimals.
CPageProfile::CPageProfile() : COptionPage(ProfileTemplate()) {
    const std::string_view digits = kDecimalCharacters;
    addEdit(249, RealSetting(&CLaserSettings::BridgeWidth, "%.3f"), digits);
    addEdit(254, RealSetting(&CLaserSettings::JamperLenOut, "%.3f"), digits);
    addEdit(228, RealSetting(&CLaserSettings::JamperLenIn, "%.3f"), digits);
    addEdit(426, RealSetting(&CLaserSettings::JamperWidth, "%.3f"), digits);
    addCheck(319, IntSetting(&CLaserSettings::UseJamper), 1);
    addCheck(477, IntSetting(&CLaserSettings::UseMarkPoint), 1);
    addEdit(436, RealSetting(&CLaserSettings::MarkingLineLength, "%.3f"), digits);
    // PDSIZE is bound through TextSetting, so no number format is applied to it, unlike its
    // neighbours.
    addEdit(474, TextSetting(&CLaserSettings::PDSIZE), digits);
    addCheck(551, IntSetting(&CLaserSettings::TrimLineUse));
    addEdit(489, RealSetting(&CLaserSettings::DistZAxisTrackingSensorON, "%.3f"), digits);
    addEdit(548, RealSetting(&CLaserSettings::DistZAxisTrackingSensorOFF, "%.3f"), digits);
}

// [SECTION] Options page

namespace {

// The ids 319, 249 and 254 are also used on the Profile page, but there they belong to that page's
// own template.
constexpr int kShortSegmentsCheck = 319;
constexpr int kMinSegmentEdit = 249;
constexpr int kMinChordEdit = 254;

// The list's items fall tenfold at each step, from 0.1 down to 0.000000001.
constexpr const char* kConnectDistances[] = {"0.1",      "0.01",      "0.001",      "0.0001",     "0.00001",
                                             "0.000001", "0.0000001", "0.00000001", "0.000000001"};

// The list's text for a connect distance: its item when the distance is one of them, else the distance itself,
// which the list then shows as an extra item (so that no stored distance is lost by opening the sheet).
std::string ConnectDistanceText(double distance) {
    for (const char* item : kConnectDistances) {
        const double value = SettingTextToReal(item);
        // The match allows a relative error of 1e-9. For example, 0.0010000000001 differs from
        // 0.001 by 1e-13, which is within 1e-12, so "0.001" is chosen.
        if (std::fabs(distance - value) <= value * 1e-9) return item;
    }
    // Any other distance is printed with %.12g. For example, 0.05 becomes "0.05".
    return host::sys::formatC("%.12g", distance);
}

DialogTemplate OptionsTemplate() {
    DialogTemplate t("Options", kPageWidth, kPageHeight);
    PageLayout l(t);
    // The group is not closed here. The auto-connect check and the list are placed straight into
    // the template, so the layout's y does not move until skip(16).
    l.group(kGeometryGroup, 7, 7, 376, 343).check(250, kAutoDelCopy);
    t.checkBox(251, Localized(kAutoConnect), {l.x(), l.y(), 250, 10});
    t.comboBox(option_ids::kConnectDistanceList, {l.x() + 256, l.y() - 2, 80, 120});
    l.skip(16).check(253, kWarn3Point).check(252, kWarnUnclose).check(255, kCheckIntersect);
    // The short-segment check and its edit share a row, with the edit at x + 276. skip(22) then
    // clears the 18-unit-high check.
    t.checkBox(kShortSegmentsCheck, Localized(kShortSegments), {l.x(), l.y(), 270, 18}, host::ui::BS_MULTILINE);
    t.edit(kMinSegmentEdit, {l.x() + 276, l.y() + 2, 60, 13}, host::ui::ES_AUTOHSCROLL);
    // This close ends the geometry group, and the cutting group starts below it.
    l.skip(22).labelEdit(kMinChord, 344, kMinChordEdit, l.x() + 276).close();
    l.group(kCuttingGroup, 7, l.y(), 376, 345).check(258, kAutoCorrectLeadin).close();
    return t;
}

}  // namespace

CPageOptions::CPageOptions() : COptionPage(OptionsTemplate()) {
    const std::string_view digits = kDecimalCharacters;
    // Each control id from OptionsTemplate is bound here. The list and the chord edit have no
    // setting and are handled by LoadExtra and StoreExtra.
    addCheck(250, IntSetting(&CLaserSettings::AutoDelCopy));
    addCheck(251, IntSetting(&CLaserSettings::AutoConnect));
    addCheck(253, IntSetting(&CLaserSettings::Warn3Point));
    addCheck(252, IntSetting(&CLaserSettings::WarnUnclose));
    addCheck(255, IntSetting(&CLaserSettings::CheckIntersect));
    addCheck(258, IntSetting(&CLaserSettings::AutoCorrectLeadin));
    addCombo(option_ids::kConnectDistanceList);
    addCheck(kShortSegmentsCheck, ByteSetting(&CLaserSettings::AutoDelSementStatus));
    addEdit(kMinSegmentEdit, RealSetting(&CLaserSettings::AutoDelSementMinSize, "%.4f"), digits);
    // The chord is stored by StoreExtra: only while the correction is on.
    PageField& chord = addEdit(kMinChordEdit, {}, digits);
    chord.length = true;
    // The decimal count comes from the AutoDelSementMinChord entry, which FindSettingValue must
    // find, since its result is dereferenced.
    chord.storedDecimals = StoredDecimals(*FindSettingValue(&CLaserSettings::AutoDelSementMinChord), 0);
    // The range the registry is read with, as for the fields tied to their setting.
    chord.low = 0.0;
    chord.high = kMaxSettingNumber;
}

void CPageOptions::LoadExtra(const CLaserSettings& s) {
    field(option_ids::kConnectDistanceList)->text = ConnectDistanceText(s.AutoConnectDist);
    // The chord is shown with 6 decimals when Unit is nonzero, and 4 otherwise. For example, 0.05
    // appears as "0.050000" or "0.0500".
    field(kMinChordEdit)->text = host::sys::formatFixed(s.AutoDelSementMinChord, s.Unit != 0 ? 6 : 4);
}

void CPageOptions::StoreExtra(CLaserSettings& s) {
    const PageField& distance = *field(option_ids::kConnectDistanceList);
    if (distance.changed()) {
        const double value = SettingTextToReal(distance.text);
        // A distance of 0 would make the point-equality factor 1 / 0; such a choice keeps the distance stored.
        if (value > 0.0) {
            s.AutoConnectDist = value;
            // The grid is 1 / distance, rounded. For example, 0.001 gives 1000. At 0.000000001 it
            // gives 1e9, which is still below INT_MAX. A smaller typed value such as 1e-10 is
            // capped at INT_MAX. Distances above 2, such as 3, round to 0 and are raised to 1.
            const double factor = std::floor(1.0 / value + 0.5);
            s.AutoConnectGrid =
                factor >= static_cast<double>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(factor));
        }
    }
    const PageField& chord = *field(kMinChordEdit);
    // The check's current value decides this. A chord text that does not parse keeps the stored
    // chord.
    if (chord.changed() && field(kShortSegmentsCheck)->value != 0) {
        s.AutoDelSementMinChord = chord.storedNumber().value_or(s.AutoDelSementMinChord);
    }
}

// The nine items are added before the base class's initialization runs. The loaded text is then
// appended when it is not one of them, for example "0.05". Empty text adds nothing.
bool CPageOptions::onInitDialog() {
    if (auto* list = dynamic_cast<host::ui::ComboBox*>(item(option_ids::kConnectDistanceList))) {
        for (const char* text : kConnectDistances) list->addString(text);
        const std::string& loaded = field(option_ids::kConnectDistanceList)->text;
        bool listed = false;
        // Texts are compared exactly. ConnectDistanceText returns the item itself for listed
        // distances, so those always match.
        for (int i = 0; i < list->count(); ++i) listed = listed || list->itemText(i) == loaded;
        if (!loaded.empty() && !listed) list->addString(loaded);
    }
    return COptionPage::onInitDialog();
}
