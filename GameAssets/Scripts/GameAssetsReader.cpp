/*
 * Reads authored JSON into checked C++ values and reports the first problem with its place in the
 * file. Read parses the whole file into a local document and hands the callback a reader for the
 * root; operator[] and At then create child readers, each with a longer path. The accessors check
 * the JSON type before converting and throw an Error carrying that path, which Read catches and
 * turns into text. Readers hold a reference into the parsed document, so none may be kept after
 * the callback returns.
 */
#include "GameAssetsReader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

namespace Game {

namespace {

// Serves both directions, enum to text and text to enum, so a new enumerator needs a row here. The
// array size must equal the number of rows: a spare slot would hold a null name, which LookUpValue
// would compare with a std::string.
constexpr std::array<std::pair<Types::GiftType, const char*>, 8> kGiftNames{{
    {Types::GiftType::Diamond, "Diamond"},
    {Types::GiftType::Gold, "Gold"},
    {Types::GiftType::GoldenBall, "GoldenBall"},
    {Types::GiftType::RedBall, "RedBall"},
    {Types::GiftType::BlueBall, "BlueBall"},
    {Types::GiftType::VioletBall, "VioletBall"},
    {Types::GiftType::OrangeBall, "OrangeBall"},
    {Types::GiftType::Character, "Character"},
}};

// These strings are the spellings accepted in data files. They are compared exactly, including
// case, so changing one makes files that use the old spelling fail to load.
constexpr std::array<std::pair<Types::MissionType, const char*>, 18> kMissionNames{{
    {Types::MissionType::free_throw, "free_throw"},
    {Types::MissionType::swish, "swish"},
    {Types::MissionType::sniper, "sniper"},
    {Types::MissionType::new_planet, "new_planet"},
    {Types::MissionType::unlock_characters, "unlock_characters"},
    {Types::MissionType::use_jackpot, "use_jackpot"},
    {Types::MissionType::goldenball_shot, "goldenball_shot"},
    {Types::MissionType::follow_instagram, "follow_instagram"},
    {Types::MissionType::pruchase_special_ball, "pruchase_special_ball"},
    {Types::MissionType::consecutive_days, "consecutive_days"},
    {Types::MissionType::play_x_day, "play_x_day"},
    {Types::MissionType::retry_shot, "retry_shot"},
    {Types::MissionType::destroy_obstacles, "destroy_obstacles"},
    {Types::MissionType::score_with_characters, "score_with_characters"},
    {Types::MissionType::hit_perfect, "hit_perfect"},
    {Types::MissionType::around_planet, "around_planet"},
    {Types::MissionType::spin_gift_wheel, "spin_gift_wheel"},
    {Types::MissionType::collect_gold, "collect_gold"},
}};

template <class Table, class E>
const char* LookUpName(const Table& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    // A value without a row still gives a printable string, so callers never receive null.
    return "?";
}

template <class Table>
auto LookUpValue(const Table& table, const std::string& name, bool& found) {
    for (const auto& [v, n] : table) {
        if (name == n) {
            found = true;
            return v;
        }
    }
    // Something of the enum type has to be returned even on a miss, so the first row is used. The
    // result means nothing unless found is true.
    found = false;
    return table[0].first;
}

}  // namespace

bool GameAssetsReader::Read(const std::string& dataDir, const std::string& fileName,
                            const std::function<void(const GameAssetsReader&)>& fill, std::string& error) {
    const std::string path = (std::filesystem::path(dataDir) / fileName).string();
    // Binary mode keeps newline translation out of the way, so the byte position in a parse error
    // matches the file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fileName + ": cannot open " + path;
        return false;
    }
    nlohmann::json root;
    try {
        // parse_error derives from the library's general exception, so its handler has to come
        // first to report the byte position.
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        error = fileName + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the range of a double is well-formed JSON that the parser refuses.
        error = fileName + ": not readable JSON (" + e.what() + ")";
        return false;
    }
    try {
        // The root reader starts with an empty path, which is why a failure on the root itself is
        // shown as "(root)", as in "GameConfig.json: (root): expected an object, got array".
        fill(GameAssetsReader(root, ""));
    } catch (const Error& e) {
        error = fileName + ": " + (e.field.empty() ? "(root)" : e.field) + ": " + e.problem;
        return false;
    }
    return true;
}

GameAssetsReader::GameAssetsReader(const nlohmann::json& value, std::string path)
    : m_value(value), m_path(std::move(path)) {}

void GameAssetsReader::Fail(const std::string& problem) const { throw Error{m_path, problem}; }

void GameAssetsReader::FailField(std::string_view key, const std::string& problem) const {
    throw Error{ChildPath(key), problem};
}

// For path "game" and key "ballCosts" this gives "game.ballCosts"; at the root the key stands
// alone, without a leading dot.
std::string GameAssetsReader::ChildPath(std::string_view key) const {
    return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
}

std::string GameAssetsReader::TypeName() const { return m_value.type_name(); }

// Only surplus keys are refused here. Absent ones are left to operator[], which fails, or to
// Optional, which keeps the default.
void GameAssetsReader::ExpectObject(std::initializer_list<std::string_view> known) const {
    if (!m_value.is_object()) Fail("expected an object, got " + TypeName());
    for (const auto& item : m_value.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) FailField(item.key(), "unknown field");
    }
}

// A key whose value is null counts as present, so Optional goes on to read it and fails with a
// type message instead of keeping the default.
bool GameAssetsReader::Has(std::string_view key) const { return m_value.is_object() && m_value.contains(key); }

GameAssetsReader GameAssetsReader::operator[](std::string_view key) const {
    if (!m_value.is_object()) Fail("expected an object, got " + TypeName());
    auto it = m_value.find(key);
    if (it == m_value.end()) FailField(key, "missing");
    return GameAssetsReader(*it, ChildPath(key));
}

size_t GameAssetsReader::Size() const {
    if (!m_value.is_array()) Fail("expected an array, got " + TypeName());
    return m_value.size();
}

// The index must be below Size(), as in Array; otherwise at() throws the library's own exception,
// not an Error with a path.
GameAssetsReader GameAssetsReader::At(size_t index) const {
    return GameAssetsReader(m_value.at(index), m_path + "[" + std::to_string(index) + "]");
}

int GameAssetsReader::Int() const {
    // The JSON type decides, not the value: 3.0 is stored as floating point and is refused.
    if (!m_value.is_number_integer()) Fail("expected an integer, got " + TypeName());
    // The parser stores non-negative integers as unsigned. They are compared as such because
    // 18446744073709551615 read as int64_t would become -1 and pass the range test.
    if (m_value.is_number_unsigned()) {
        if (m_value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            Fail("integer out of range");
        return static_cast<int>(m_value.get<uint64_t>());
    }
    const auto v = m_value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail("integer out of range");
    return static_cast<int>(v);
}

float GameAssetsReader::Float() const {
    if (!m_value.is_number()) Fail("expected a number, got " + TypeName());
    const double v = m_value.get<double>();
    // The range is tested while the value is still a double, because converting one such as 1e39
    // to float is undefined.
    if (v > std::numeric_limits<float>::max() || v < -std::numeric_limits<float>::max()) Fail("number out of range");
    return static_cast<float>(v);
}

bool GameAssetsReader::Bool() const {
    if (!m_value.is_boolean()) Fail("expected true or false, got " + TypeName());
    return m_value.get<bool>();
}

std::string GameAssetsReader::String() const {
    if (!m_value.is_string()) Fail("expected a string, got " + TypeName());
    return m_value.get<std::string>();
}

std::string GameAssetsReader::NonEmptyString() const {
    std::string s = String();
    if (s.empty()) Fail("must not be empty");
    return s;
}

engine::Color GameAssetsReader::Color() const {
    const std::string text = String();
    engine::Color c;
    if (!engine::Color::TryParseHex(text, c)) Fail("\"" + text + "\" is not a colour (#RRGGBB)");
    return c;
}

engine::Gradient GameAssetsReader::Gradient() const {
    // The short form makes one colour key and one alpha key, both at time 0, with the alpha taken
    // from the colour.
    if (m_value.is_string()) {
        const engine::Color c = Color();
        return engine::Gradient({{c, 0.f}}, {{c.a, 0.f}});
    }
    ExpectObject({"colorKeys", "alphaKeys"});
    auto time = [](const GameAssetsReader& key) {
        const float t = key["time"].Float();
        if (t < 0.f || t > 1.f) key["time"].Fail("must be within 0..1");
        return t;
    };
    std::vector<engine::GradientColorKey> colors =
        (*this)["colorKeys"].Array<engine::GradientColorKey>([&](const GameAssetsReader& key) {
            key.ExpectObject({"color", "time"});
            return engine::GradientColorKey{key["color"].Color(), time(key)};
        });
    // An empty array passes the type check, so it is refused separately.
    if (colors.empty()) (*this)["colorKeys"].Fail("needs at least one colour key");
    // Stands when "alphaKeys" is absent: a single key of alpha 1 at time 0.
    std::vector<engine::GradientAlphaKey> alphas{{1.f, 0.f}};
    if (Has("alphaKeys"))
        alphas = (*this)["alphaKeys"].Array<engine::GradientAlphaKey>([&](const GameAssetsReader& key) {
            key.ExpectObject({"alpha", "time"});
            const float a = key["alpha"].Float();
            if (a < 0.f || a > 1.f) key["alpha"].Fail("must be within 0..1");
            return engine::GradientAlphaKey{a, time(key)};
        });
    return engine::Gradient(std::move(colors), std::move(alphas));
}

Types::GiftType GameAssetsReader::GiftType() const {
    const std::string name = String();
    bool found = false;
    const Types::GiftType t = LookUpValue(kGiftNames, name, found);
    // Must come before the return, since on a miss t holds the first row, Diamond.
    if (!found) Fail("unknown GiftType \"" + name + "\"");
    return t;
}

Types::MissionType GameAssetsReader::MissionType() const {
    const std::string name = String();
    bool found = false;
    const Types::MissionType t = LookUpValue(kMissionNames, name, found);
    if (!found) Fail("unknown MissionType \"" + name + "\"");
    return t;
}

// All four overloads leave out untouched when the key is absent, so callers set the default
// beforehand. A present key of the wrong type still fails.
void GameAssetsReader::Optional(std::string_view key, int& out) const {
    if (Has(key)) out = (*this)[key].Int();
}
void GameAssetsReader::Optional(std::string_view key, float& out) const {
    if (Has(key)) out = (*this)[key].Float();
}
void GameAssetsReader::Optional(std::string_view key, bool& out) const {
    if (Has(key)) out = (*this)[key].Bool();
}
void GameAssetsReader::Optional(std::string_view key, std::string& out) const {
    if (Has(key)) out = (*this)[key].String();
}

const char* GameAssetsReader::NameOf(Types::GiftType type) { return LookUpName(kGiftNames, type); }
const char* GameAssetsReader::NameOf(Types::MissionType type) { return LookUpName(kMissionNames, type); }

}  // namespace Game
