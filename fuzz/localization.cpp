// The localization table on arbitrary text: it loads or is refused with a reason, and every term
// of every language then translates (parameters filled) without crashing or hanging, even when a
// parameter's value holds parameter marks itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const int owner = 0;
    static const bool registered = [] {
        engine::Localization::AddParameterSource(&owner, [](const std::string& name, std::string& value) {
            if (name.empty() || name.size() > 8) return false;
            value = "{[" + name + "]}" + name;  // a value that looks like a parameter again
            return true;
        });
        return true;
    }();
    (void)registered;
    std::string error;
    if (!engine::Localization::LoadText(text, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const std::string& language : engine::Localization::languages()) {
        if (!engine::Localization::SetCurrentLanguage(language)) __builtin_trap();
        for (const char* term : {"offline_earnings", "notification_content", "", "{[x]}"})
            engine::Localization::GetTranslation(term);
    }
    engine::Localization::SetCurrentLanguage("English");
    return 0;
}
