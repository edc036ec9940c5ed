#pragma once
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "Types/GiftType.h"
#include "Types/MissionType.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace Game {

// Typed access to one value of an authored JSON data file, with the value's path for messages
// ("game.priceMultipliers[2].multiplier"). The first problem throws a GameAssetsReader::Error,
// which unwinds out of the nested readers; Read() turns it into the single line
// "File.json: field: problem" and never lets it escape.
class GameAssetsReader {
public:
    struct Error {
        std::string field;
        std::string problem;
    };

    // Parses `dataDir`/`fileName` and runs `fill` on its root; returns false with `error` set to
    // one line naming the file and the field when anything fails.
    static bool Read(const std::string& dataDir, const std::string& fileName,
                     const std::function<void(const GameAssetsReader&)>& fill, std::string& error);

    GameAssetsReader(const nlohmann::json& value, std::string path);

    // Checks that this value is an object whose keys are all in `known` (catches typos).
    void ExpectObject(std::initializer_list<std::string_view> known) const;
    bool Has(std::string_view key) const;
    // The member `key`; fails when it is missing.
    GameAssetsReader operator[](std::string_view key) const;
    size_t Size() const;  // fails unless this is an array
    GameAssetsReader At(size_t index) const;

    int Int() const;
    float Float() const;  // integral numbers are accepted
    bool Bool() const;
    std::string String() const;
    std::string NonEmptyString() const;
    engine::Color Color() const;             // "#RRGGBB" or "#RRGGBBAA"
    // {"colorKeys": [{"color": "#RRGGBB", "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}, ...]}
    // (alpha keys optional: opaque), or a single colour for a gradient of that one colour.
    engine::Gradient Gradient() const;
    Types::GiftType GiftType() const;        // by name: "Diamond", "Gold", ...
    Types::MissionType MissionType() const;  // by name: "free_throw", ...

    // Reads `key` into `out` when present; leaves the default otherwise.
    void Optional(std::string_view key, int& out) const;
    void Optional(std::string_view key, float& out) const;
    void Optional(std::string_view key, bool& out) const;
    void Optional(std::string_view key, std::string& out) const;

    // Every element of this array, each read by `readOne`.
    template <class T>
    std::vector<T> Array(const std::function<T(const GameAssetsReader&)>& readOne) const {
        std::vector<T> out;
        const size_t n = Size();
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(readOne(At(i)));
        return out;
    }

    [[noreturn]] void Fail(const std::string& problem) const;
    // Fails naming the member `key` of this object, present or not.
    [[noreturn]] void FailField(std::string_view key, const std::string& problem) const;
    const std::string& path() const { return m_path; }

    static const char* NameOf(Types::GiftType type);
    static const char* NameOf(Types::MissionType type);

private:
    std::string TypeName() const;
    std::string ChildPath(std::string_view key) const;

    const nlohmann::json& m_value;
    std::string m_path;
};

}  // namespace Game
