// The library's language flag and the choice of a text's form.
#include "cadlib/messages.h"

#include "host/ed/transcript.h"
#include "host/ui/dialog_driver.h"

namespace {

// One per module: see messages.h.
Language g_language = Language::English;

}  // namespace

void SetLibraryLanguage(Language language) { g_language = language; }

Language LibraryLanguage() { return g_language; }

Language LanguageFromCode(int code) {
    return code == static_cast<int>(Language::Russian) ? Language::Russian : Language::English;
}

const char* Localized(const TwoLanguageText& text) {
    if (g_language != Language::Russian) return text.english;
    // The host keeps the English form of what is shown in Russian: a script written in English names a dialog's
    // controls by it.
    host::ui::rememberEnglishText(text.russian, text.english);
    return text.russian;
}

void PrintText(std::string_view text) { host::ed::print(text); }
