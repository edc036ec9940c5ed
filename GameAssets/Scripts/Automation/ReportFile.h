#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Game::Automation {

// A JSON file `{"<key>": [item, item, ...]}`, one item a line, that grows at its end. Items
// that are final are written once; only the items that may still change and the closing
// brackets are written again. Each write is one call that leaves a complete document behind
// (a shorter ending is followed by spaces until the file is cut to size), so a process that
// dies at any point leaves every item written so far readable. The bytes equal a rewrite of
// the whole document. A file removed or replaced meanwhile is written whole again.
class ReportFile {
public:
    ReportFile(std::string path, std::string key);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Brings the file to `count` items; the first `settled` of them no longer change. `item(i)`
    // gives the text of item i, asked only for items not written as settled before. After a
    // failure the next call writes the whole file again.
    bool Write(size_t count, size_t settled, const std::function<std::string(size_t)>& item, std::string* error);
    // Pushes what was written to the disk (at quit).
    void Sync();

    // The whole document, as Write leaves it.
    static std::string Document(const std::string& key, size_t count, const std::function<std::string(size_t)>& item);

private:
    void Close();

    std::string m_path;
    std::string m_head;
    int m_fd = -1;
    size_t m_settledItems = 0;
    uint64_t m_settledBytes = 0;  // the head and the settled items
    uint64_t m_size = 0;
};

}  // namespace Game::Automation
