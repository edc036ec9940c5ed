/*
 * Records queue as single lines of text and drain to the file oldest first, so lines that waited
 * out a failure still land ahead of newer ones.
 */
#include "engine/platform/JsonLines.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

void JsonLines::Append(const nlohmann::json& record) {
    std::lock_guard lock(m_mutex);
    // The indent of -1 keeps the record on one line. Invalid UTF-8 becomes a replacement
    // character, where the default handler would throw.
    m_pending.push_back(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (m_pending.size() > maxPendingLines) m_pending.pop_front();
    std::string error;
    while (!m_pending.empty()) {
        if (!AtomicFile::AppendLine(m_path, m_pending.front(), &error)) {
            if (!m_failing) Log::Warning(error + "; the line is kept and retried");
            m_failing = true;
            return;
        }
        // Dropped only after its append succeeded, so a failed line stays at the front.
        m_pending.pop_front();
    }
    if (m_failing) Log::Info(Log::Str("appending to '", m_path, "' works again"));
    m_failing = false;
}

std::vector<nlohmann::json> JsonLines::ReadAll(const std::string& path) {
    std::vector<nlohmann::json> records;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_discarded()) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace engine
