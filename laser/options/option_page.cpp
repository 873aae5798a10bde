// The option page base: fields, their exchange with the controls, the modified mark, the numeric check, loading
// from the settings and storing back; and the layout helper of the page templates.
#include "laser/options/option_page.h"

#include <algorithm>
#include <cmath>

#include "host/sys/number_text.h"
#include "host/ui/constants.h"
#include "host/ui/data_exchange.h"
#include "laser/settings/laser_settings.h"
#include "laser/settings/number_field_check.h"
#include "laser/settings/settings_text.h"
#include "laser/settings/settings_values.h"

// A home point coordinate is named by the array member plus its index and shown with four
// decimals.
SettingRef PointHomeSetting(int index) {
    SettingRef ref;
    ref.point = &CLaserSettings::PointHome;
    ref.pointIndex = index;
    ref.format = "%.4f";
    return ref;
}

// The members are tried in the order real, integer, byte, point, and the first one set answers; a
// reference with none set, or only a text, gives 0.0.
double SettingNumber(const CLaserSettings& s, const SettingRef& ref) {
    if (ref.real) return s.*ref.real;
    if (ref.integer) return s.*ref.integer;
    if (ref.byte) return s.*ref.byte;
    if (ref.point) return (s.*ref.point)[static_cast<std::size_t>(ref.pointIndex)];
    return 0.0;
}

void SetSettingNumber(CLaserSettings& s, const SettingRef& ref, double value) {
    // Every set member is written; the integer and byte casts truncate toward zero, so 2.9 stores
    // 2.
    if (ref.real) s.*ref.real = value;
    if (ref.integer) s.*ref.integer = static_cast<int>(value);
    if (ref.byte) s.*ref.byte = static_cast<std::int8_t>(static_cast<int>(value));
    if (ref.point) (s.*ref.point)[static_cast<std::size_t>(ref.pointIndex)] = value;
}

COptionPage::COptionPage(host::ui::DialogTemplate t) : PropertyPage(std::move(t)) {}

// A linear search where the first match wins: a radio group answers both to its own id (its first
// button) and to the id of any of its choices.
PageField* COptionPage::field(int id) {
    for (PageField& f : fields_) {
        if (f.id == id) return &f;
        for (const RadioChoice& c : f.choices) {
            if (c.id == id) return &f;
        }
    }
    return nullptr;
}

const PageField* COptionPage::field(int id) const { return const_cast<COptionPage*>(this)->field(id); }

namespace {

// Whether a setting holds a length, in the settings' unit (Unit): converted with it.
bool IsLengthSetting(const SettingRef& ref) {
    // A home point coordinate always counts as a length; a real counts only when the settings
    // table lists it with its length flag, and one missing from the table does not.
    if (ref.point) return true;
    const SettingValue* value = FindSettingValue(ref.real);
    return value != nullptr && value->length;
}

// The decimals of a "%.Nf" format; 3 for any other.
int DecimalsOf(const char* format) {
    // Reads the digits between '.' and the final 'f', so "%.1f" gives 1 and "%.4f" gives 4; "%i",
    // a format without digits there or one whose digits fall outside 0 to 9 gives 3.
    const std::string_view f = format;
    const std::size_t point = f.find('.');
    if (point == std::string_view::npos || f.back() != 'f') return 3;
    const auto n = host::sys::parseInteger(f.substr(point + 1, f.size() - point - 2), 0, 9);
    return n.ok() ? static_cast<int>(n.value) : 3;
}

}  // namespace

// fields_ is a deque, so emplace_back leaves the references returned for earlier fields valid
// while later fields are added.
PageField& COptionPage::addEdit(int id, SettingRef setting, std::string_view allowed) {
    PageField& f = fields_.emplace_back();
    f.kind = FieldKind::Edit;
    f.id = id;
    f.setting = setting;
    f.allowed = allowed;
    // Integer and byte settings are never lengths; point settings always are.
    f.length = setting.real != nullptr ? IsLengthSetting(setting) : setting.point != nullptr;
    if (const SettingValue* value = FindSettingValue(setting.real)) f.storedDecimals = StoredDecimals(*value, 0);
    // The range the registry is read with: a value the page takes is one the next start reads back, not one it
    // tells and replaces.
    for (const SettingValue& value : SettingValues()) {
        // A point field takes the range of the table's PointHome entry whatever its index; the
        // first matching entry is used, and without one the field keeps its open range of ±1e300.
        const bool same = (setting.real != nullptr && value.real == setting.real) ||
                          (setting.integer != nullptr && value.integer == setting.integer) ||
                          (setting.byte != nullptr && value.byte == setting.byte) ||
                          (setting.point != nullptr && value.kind == SettingKind::PointHome);
        if (!same) continue;
        f.low = value.low;
        f.high = value.high;
        f.aboveZero = value.aboveZero;
        break;
    }
    return f;
}

void COptionPage::ConvertLengths(int from, int to, int loaded) {
    if (from == to) return;
    for (PageField& f : fields_) {
        if (!f.length || f.kind != FieldKind::Edit) continue;
        // A field counts as untouched when its text is still the loaded one, or when only a unit
        // switch wrote it.
        const bool untouched = f.text == f.loadedText || f.convertedOnly;
        // Coming back to the loaded unit restores the exact loaded text and number instead of
        // converting twice, so a round trip changes nothing.
        if (to == loaded && untouched) {
            f.text = f.loadedText;
            f.number = f.loadedNumber;
            f.convertedText.clear();
            f.convertedOnly = false;
            continue;
        }
        // An untouched field converts the number it holds, not its rounded text.
        const std::optional<double> value = untouched ? std::optional<double>(f.number) : f.storedNumber();
        // A typed text that is not a number is left as it is, for the check to refuse.
        if (!value) continue;
        // The number keeps the decimals the registry stores in the new unit; the text shows it with the field's
        // decimals, two more in inches, which need about two decimals more than millimetres for the same step.
        const double converted = to == 1 ? *value / 25.4 : *value * 25.4;
        // Example: 400 mm with storedDecimals 1 switched to inches is 15.748031…; step is 10^3, so
        // number becomes 15.748, and a "%.1f" field shows it with 3 decimals as "15.748".
        const double step = std::pow(10.0, f.storedDecimals + (to == 1 ? 2 : 0));
        // Beyond 1e15 the scaled value is left unrounded, since rounding it and dividing back
        // would not be exact.
        f.number = std::fabs(converted * step) < 1e15 ? std::round(converted * step) / step : converted;
        const int decimals = std::min(6, DecimalsOf(f.setting.format) + (to == 1 ? 2 : 0));
        f.text = host::sys::formatFixed(f.number, decimals);
        f.convertedText = f.text;
        // Keeping the untouched mark lets the next switch still restore or convert the held number
        // rather than the rounded text.
        f.convertedOnly = untouched;
    }
    // Before the page window exists only the fields change; the controls are filled when the
    // dialog is created.
    if (exists()) updateData(false);
}

std::optional<double> PageField::storedNumber() const {
    // While the text is still the one the last unit switch wrote, the unrounded number is stored
    // rather than the shown text; once the user edits it, the text is parsed.
    if (length && !convertedText.empty() && text == convertedText) return number;
    return host::sys::fieldReal(text);
}

PageField& COptionPage::addCheck(int id, SettingRef setting, int initial) {
    PageField& f = fields_.emplace_back();
    f.kind = FieldKind::Check;
    f.id = id;
    f.setting = setting;
    // The initial state is also the loaded state, so a check that is never loaded reads as
    // unchanged and stores nothing.
    f.value = initial;
    f.loadedValue = initial;
    return f;
}

PageField& COptionPage::addRadio(std::vector<RadioChoice> choices, SettingRef setting) {
    PageField& f = fields_.emplace_back();
    f.kind = FieldKind::Radio;
    f.id = choices.front().id;
    f.choices = std::move(choices);
    f.setting = setting;
    // -1 means no option is chosen until loading finds the stored code among the choices.
    f.value = -1;
    f.loadedValue = -1;
    return f;
}

PageField& COptionPage::addCombo(int id, SettingRef setting) {
    PageField& f = fields_.emplace_back();
    f.kind = FieldKind::Combo;
    f.id = id;
    f.setting = setting;
    return f;
}

void COptionPage::LoadSettings(const CLaserSettings& s) {
    for (PageField& f : fields_) {
        const SettingRef& ref = f.setting;
        if (!ref.isSet()) continue;
        switch (f.kind) {
            case FieldKind::Edit:
            case FieldKind::Combo:
                // Text settings are copied as they are; only number settings are formatted.
                if (ref.text) {
                    f.text = s.*ref.text;
                } else if (f.length && s.Unit != 0) {
                    // Lengths in inches are shown with two decimals more: "15.7" rounded a clamp's 15.748 in.
                    f.text = host::sys::formatFixed(SettingNumber(s, ref), std::min(6, DecimalsOf(ref.format) + 2));
                } else if (ref.real || ref.point) {
                    f.text = host::sys::formatC(ref.format, SettingNumber(s, ref));
                } else {
                    // Integer and byte settings are shown as whole numbers.
                    f.text = host::sys::formatC("%i", static_cast<int>(SettingNumber(s, ref)));
                }
                break;
            case FieldKind::Check:
                // Any nonzero setting shows as checked.
                f.value = SettingNumber(s, ref) != 0.0 ? 1 : 0;
                break;
            case FieldKind::Radio: {
                const int code = static_cast<int>(SettingNumber(s, ref));
                f.value = -1;
                for (std::size_t i = 0; i < f.choices.size(); ++i) {
                    // When several choices share a code the last one wins; a code that no choice
                    // has leaves the group with no option chosen.
                    if (f.choices[i].code == code) f.value = static_cast<int>(i);
                }
                break;
            }
        }
    }
    // LoadExtra runs before the fields are marked as loaded, so whatever it puts into them also
    // counts as unchanged.
    LoadExtra(s);
    for (PageField& f : fields_) {
        f.markLoaded();
        f.convertedOnly = false;
        f.convertedText.clear();
        if (f.length && f.setting.isSet()) f.loadedNumber = SettingNumber(s, f.setting);
        else if (f.length) f.loadedNumber = host::sys::fieldReal(f.text).value_or(0.0);
        f.number = f.loadedNumber;
    }
    if (exists()) updateData(false);
}

void COptionPage::StoreSettings(CLaserSettings& s) {
    for (PageField& f : fields_) {
        const SettingRef& ref = f.setting;
        // Unchanged fields are skipped, so an untouched OK writes nothing back and the stored
        // precision is kept.
        if (!ref.isSet() || !f.changed()) continue;
        switch (f.kind) {
            case FieldKind::Edit:
            case FieldKind::Combo:
                // A list shows nothing for a stored text that is none of its items; reading it back gives "",
                // which is no choice of the user's.
                if (f.kind == FieldKind::Combo && f.text.empty()) break;
                // A number field's text that is not one number stores nothing: the setting keeps its value.
                if (ref.text) {
                    // A number field backed by a text setting is stored only when its text reads
                    // as a number.
                    if (!f.isNumber() || host::sys::fieldReal(f.text)) s.*ref.text = f.text;
                } else if (f.isWholeNumber()) {
                    if (const std::optional<int> value = host::sys::fieldInteger(f.text)) SetSettingNumber(s, ref, *value);
                } else if (f.kind == FieldKind::Combo) {
                    // A numeric drop-down stores its item text converted to a real.
                    SetSettingNumber(s, ref, SettingTextToReal(f.text));
                } else if (const std::optional<double> value = f.storedNumber()) {
                    SetSettingNumber(s, ref, *value);
                }
                break;
            case FieldKind::Check:
                SetSettingNumber(s, ref, f.value != 0 ? 1 : 0);
                break;
            case FieldKind::Radio:
                // A group with no option chosen (-1) leaves the setting as it is.
                if (f.value >= 0 && f.value < static_cast<int>(f.choices.size())) {
                    SetSettingNumber(s, ref, f.choices[static_cast<std::size_t>(f.value)].code);
                }
                break;
        }
    }
    StoreExtra(s);
    // After storing, the present state becomes the loaded one, so a second Apply with no new edits
    // writes nothing again.
    for (PageField& f : fields_) {
        f.markLoaded();
        f.convertedOnly = false;
        // A length whose text does not parse keeps its previous loaded number.
        if (f.length) f.loadedNumber = f.storedNumber().value_or(f.loadedNumber);
        f.number = f.loadedNumber;
        f.convertedText.clear();
    }
}

void COptionPage::doDataExchange(host::ui::DataExchange& dx) {
    for (PageField& f : fields_) {
        switch (f.kind) {
            case FieldKind::Edit:
                dx.text(f.id, f.text);
                // The check runs only while the page is being left (checkingNumbers_), when the
                // controls are read into the fields, no earlier field has failed, and the field is
                // a changed number field.
                if (checkingNumbers_ && dx.saving() && !dx.failed() && f.isNumber() && f.changed()) {
                    std::optional<double> value;
                    if (!f.isWholeNumber()) {
                        value = host::sys::fieldReal(f.text);
                    } else if (const std::optional<int> whole = host::sys::fieldInteger(f.text)) {
                        value = *whole;
                    }
                    // Example: a field with range 2 to 5 that gets "7" is refused with the range
                    // message and goes back to its loaded text; a field that must be above zero
                    // and gets "0" gets the above-zero message instead.
                    const bool notAboveZero = value && f.aboveZero && !(*value > 0.0);
                    if (!value || *value < f.low || *value > f.high || notAboveZero) {
                        // The typed text is kept for the message before the field and its control
                        // are set back to the loaded value.
                        const std::string typed = f.text;
                        f.text = f.loadedText;
                        if (host::ui::Window* w = item(f.id)) w->setText(f.text);
                        dx.refuse(!value         ? NotANumberMessage(typed, f.text, f.isWholeNumber())
                                  : f.aboveZero ? NumberNotAboveZeroMessage(typed, f.high, f.text)
                                                : NumberNotInRangeMessage(typed, f.low, f.high, f.text));
                    }
                }
                break;
            case FieldKind::Check: dx.check(f.id, f.value); break;
            case FieldKind::Radio: dx.radio(f.id, f.value); break;
            case FieldKind::Combo: dx.comboText(f.id, f.text); break;
        }
    }
}

bool COptionPage::onKillActive() {
    // The flag is set only around the base call, so data exchanges at other times, such as a
    // page's own updateData, never refuse a number.
    checkingNumbers_ = true;
    const bool left = PropertyPage::onKillActive();
    checkingNumbers_ = false;
    return left;
}

bool COptionPage::onCommand(int id, int code, host::ui::Window* control) {
    // A page's own handler comes first and, when it answers true, replaces the field handling
    // below.
    if (onPageCommand(id, code)) return true;
    PageField* f = field(id);
    if (f == nullptr || !f->watched) return PropertyPage::onCommand(id, code, control);
    const bool isChange = (f->kind == FieldKind::Edit && code == host::ui::EN_CHANGE) ||
                          (f->kind == FieldKind::Check && code == host::ui::BN_CLICKED) ||
                          (f->kind == FieldKind::Radio && code == host::ui::BN_CLICKED) ||
                          (f->kind == FieldKind::Combo && code == host::ui::CBN_SELCHANGE);
    // Notifications other than a value change, such as focus changes, go on to the base class.
    if (!isChange) return PropertyPage::onCommand(id, code, control);
    if (f->marksModified) setModified(true);
    // After a typed edit, a unit switch back to the loaded unit converts the text instead of
    // restoring the loaded one, unless the text again equals it.
    if (f->kind == FieldKind::Edit) f->convertedOnly = false;  // typed by the user
    if (f->kind == FieldKind::Edit && !f->allowed.empty()) ValidateNumberField(*this, f->text, f->allowed);
    return true;
}

// [SECTION] PageLayout

namespace {

// Row steps: a label-and-edit row takes 16 units, a check box 14, a radio button 13.
constexpr int kRowHeight = 16;
// The first row sits 14 units below the group's top, under its caption.
constexpr int kCaptionDrop = 14;

}  // namespace

PageLayout& PageLayout::group(const TwoLanguageText& text, int x, int y, int w, int id) {
    x_ = x;
    w_ = w;
    groupTop_ = y;
    // The index of the group box item is kept so close() can set its height once the rows are
    // known.
    groupRow_ = t_.items.size();
    t_.groupBox(Localized(text), {x, y, w, 20}, id);
    y_ = y + kCaptionDrop;
    return *this;
}

PageLayout& PageLayout::close(int extra) {
    // Example: a group at y 7 holding one check box has y_ at 21 + 14 = 35, so its height is 35 -
    // 7 + 4 = 32, and the next group starts at 45.
    t_.items[groupRow_].rect.height = y_ - groupTop_ + 4 + extra;
    y_ += 10 + extra;
    return *this;
}

PageLayout& PageLayout::labelEdit(const TwoLanguageText& text, int labelId, int editId, int editX, int editW) {
    // The label sits 2 units lower than the edit and ends 4 units before it: in a group at x 7
    // with editX 200 it starts at 15 and is 181 wide.
    t_.label(Localized(text), {x(), y_ + 2, editX - x() - 4, 8}, labelId);
    t_.edit(editId, {editX, y_, editW, 13}, host::ui::ES_AUTOHSCROLL);
    y_ += kRowHeight;
    return *this;
}

PageLayout& PageLayout::check(int id, const TwoLanguageText& text, int w) {
    // Without a width the check box fills the group less 8 units on each side, 360 in a group 376
    // wide.
    t_.checkBox(id, Localized(text), {x(), y_, w > 0 ? w : width(), 10});
    y_ += kRowHeight - 2;
    return *this;
}

PageLayout& PageLayout::radios(std::initializer_list<std::pair<int, const TwoLanguageText*>> options, int w) {
    bool first = true;
    for (const auto& [id, text] : options) {
        // Only the first button gets true for `first`.
        t_.radio(id, Localized(*text), {x(), y_, w > 0 ? w : width(), 10}, first);
        first = false;
        y_ += kRowHeight - 3;
    }
    return *this;
}
