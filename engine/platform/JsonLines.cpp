#include "engine/platform/JsonLines.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

void JsonLines::Append(const nlohmann::json& record) {
    std::lock_guard lock(m_mutex);
    FILE* f = std::fopen(m_path.c_str(), "a");
    if (!f) {
        Log::Warning(Log::Str("cannot append to '", m_path, "'"));
        return;
    }
    const std::string line = record.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

}  // namespace engine
