// The save-file reader on arbitrary bytes: it must fail cleanly, never crash, hang or overallocate.
#include <cstddef>
#include <cstdint>
#include <span>

#include "GameDatas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = Game::GameDatas::SavedDatas::Deserialize(std::span(data, size));
    // A record that reads must write and read back to the same record.
    if (record) {
        const auto again = Game::GameDatas::SavedDatas::Deserialize(record->Serialize());
        if (!again || !(*again == *record)) __builtin_trap();
    }
    return 0;
}
