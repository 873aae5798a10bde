// The refusals of number fields.
#include "cadlib/number_field_messages.h"

#include "host/sys/number_text.h"

namespace {

// An empty kept value is shown as two quote marks, so the message still says that the field keeps
// an empty text.
std::string Kept(std::string_view kept) { return kept.empty() ? std::string("\"\"") : std::string(kept); }

}  // namespace

// Each bound is printed with %.15g, so 0.1 shows as 0.1, and is passed as text to the message's %s
// slots.
std::string NumberNotInRangeMessage(std::string_view text, double low, double high, std::string_view kept) {
    return FormatLocalized(kNumberNotInRange, std::string(text).c_str(),
                           host::sys::formatC("%.15g", low).c_str(), host::sys::formatC("%.15g", high).c_str(),
                           Kept(kept).c_str());
}

std::string NumberNotAboveZeroMessage(std::string_view text, double high, std::string_view kept) {
    return FormatLocalized(kNumberNotAboveZero, std::string(text).c_str(), host::sys::formatC("%.15g", high).c_str(),
                           Kept(kept).c_str());
}

// wholeNumber picks the count wording; both texts take the same two %s arguments, the text and the
// kept value.
std::string NotANumberMessage(std::string_view text, std::string_view kept, bool wholeNumber) {
    return FormatLocalized(wholeNumber ? kNotAWholeNumber : kNotANumber, std::string(text).c_str(),
                           Kept(kept).c_str());
}
