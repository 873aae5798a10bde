// The product's language for the host's own texts.
#include "host/ed/host_text.h"

#include "host/reg/machine_registry.h"
#include "host/sys/text_case.h"

namespace host::ed {

bool hostSpeaksRussian() {
    const auto language = reg::productKey().getString("LangMenu");
    return language && sys::equalsNoCase(*language, "RU");
}

std::string_view localized(const HostText& text) {
    return hostSpeaksRussian() ? text.russian : text.english;
}

}  // namespace host::ed
