/*
 * Turns a played session into lines of JSON and back. FormatHeader, FormatFrame and FormatEnd each
 * give one line ending in a newline, to be written in that order. RecordingReader takes them in
 * the same order: ReadHeader once, then Next until it returns false, with the line count, last
 * frame number, current time step and error shared between calls. Parsing runs without exceptions
 * and types are checked before conversion, so damaged text ends in a message. Digest and
 * ReportRounds shrink the files a session leaves to short strings, which EndState::Differences
 * compares.
 */
#include "engine/app/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// Reference pixels either side of the screen a recorded point may lie at (as in a script).
constexpr double kMaxCoordinate = 4 * 1920.0;

const char* PhaseName(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Down:
            return "down";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "up";
    }
    return "down";
}

// Writes an input as an array whose first element is the tag ParseInput branches on, for example
// ["down", 540, 1300, 0] or ["pause", true]. A new kind or a changed element order has to be made
// in both functions.
ordered InputJson(const Recording::Input& in) {
    switch (in.kind) {
        case Recording::Input::Kind::Pointer:
            return ordered::array({PhaseName(in.phase), in.point.x, in.point.y, in.pointerId});
        case Recording::Input::Kind::Back:
            return ordered::array({"back"});
        case Recording::Input::Kind::Focus:
            return ordered::array({"focus", in.flag});
        case Recording::Input::Kind::Pause:
            return ordered::array({"pause", in.flag});
    }
    return ordered::array();
}

// Accepts exactly the shapes InputJson writes, extra elements included in the refusal. On false,
// `out` may already hold a kind or phase, so the caller has to drop it.
bool ParseInput(const json& j, Recording::Input& out) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) return false;
    const std::string kind = j[0].get<std::string>();
    if (kind == "back") {
        out.kind = Recording::Input::Kind::Back;
        return j.size() == 1;
    }
    if (kind == "focus" || kind == "pause") {
        out.kind = kind == "focus" ? Recording::Input::Kind::Focus : Recording::Input::Kind::Pause;
        if (j.size() != 2 || !j[1].is_boolean()) return false;
        out.flag = j[1].get<bool>();
        return true;
    }
    if (kind == "down")
        out.phase = PointerPhase::Down;
    else if (kind == "move")
        out.phase = PointerPhase::Move;
    else if (kind == "up")
        out.phase = PointerPhase::Up;
    else
        return false;
    out.kind = Recording::Input::Kind::Pointer;
    // The limit is 4 * 1920 = 7680 either side of zero: -7680 passes and 7681 is refused.
    auto coordinate = [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kMaxCoordinate; };
    if (j.size() != 4 || !coordinate(j[1]) || !coordinate(j[2]) || !j[3].is_number_integer()) return false;
    const long long id = j[3].get<long long>();
    // Keeps the id within a 32-bit int for the cast below. An unsigned value too large for long
    // long comes out negative and fails the first test.
    if (id < 0 || id > 0x7fffffffLL) return false;
    out.point = {j[1].get<float>(), j[2].get<float>()};
    out.pointerId = static_cast<int>(id);
    return true;
}

// A missing key counts as an empty list, because FormatFrame leaves out lists without entries. One
// bad item fails the whole frame.
bool ParseInputs(const json& frame, const char* key, std::vector<Recording::Input>& out) {
    if (!frame.contains(key)) return true;
    const json& list = frame[key];
    if (!list.is_array()) return false;
    for (const json& item : list) {
        Recording::Input in;
        if (!ParseInput(item, in)) return false;
        out.push_back(in);
    }
    return true;
}

// A name from a file, fit for a message: short and plain, or left out.
std::string Quoted(const std::string& name) {
    // Bytes from 128 up fail whether char is signed or not: signed they are below the space,
    // unsigned they are above 126. Control characters fail as well, so a message stays on one
    // line.
    const bool plain =
        name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c < 127; });
    return plain ? " '" + name + "'" : std::string();
}

// Writes an explicit null when there was no report, since ParseEndState requires the "report" key
// to be present either way.
ordered EndStateJson(const Recording::EndState& state) {
    ordered j;
    if (state.hasReport)
        j["report"] = {{"whole", state.report}, {"rounds", state.rounds}};
    else
        j["report"] = nullptr;
    ordered files = ordered::object();
    for (const auto& [name, digest] : state.files) files[name] = digest;
    j["files"] = files;
    return j;
}

// Checks only that the value is a string of 1 to 64 characters, not that it is hex. The 16
// characters from Digest fit well within that.
bool IsDigest(const json& j) {
    return j.is_string() && !j.get<std::string>().empty() && j.get<std::string>().size() <= 64;
}

// Appends to out.rounds and adds to out.files, so it needs a fresh EndState. On false the state
// may be partly filled.
bool ParseEndState(const json& j, Recording::EndState& out) {
    if (!j.is_object() || !j.contains("report") || !j.contains("files") || !j["files"].is_object()) return false;
    const json& report = j["report"];
    if (!report.is_null()) {
        if (!report.is_object() || !report.contains("whole") || !IsDigest(report["whole"]) ||
            !report.contains("rounds") || !report["rounds"].is_array())
            return false;
        out.hasReport = true;
        out.report = report["whole"].get<std::string>();
        for (const json& round : report["rounds"]) {
            if (!IsDigest(round)) return false;
            out.rounds.push_back(round.get<std::string>());
        }
    }
    for (const auto& [name, digest] : j["files"].items()) {
        if (name.empty() || !IsDigest(digest)) return false;
        out.files[name] = digest.get<std::string>();
    }
    return true;
}

// An absent key succeeds and leaves `out` at the value it had; only a key with a value of another
// type fails.
bool OptionalString(const json& object, const char* key, std::string& out) {
    if (!object.contains(key)) return true;
    if (!object[key].is_string()) return false;
    out = object[key].get<std::string>();
    return true;
}
}  // namespace

// The reader refuses a header that names a file outside this list, so taking a name away makes
// recordings that contain it unreadable.
const std::vector<std::string>& Recording::stateFiles() {
    static const std::vector<std::string> names = {"product.sav", "prefs.json", "remote_settings.json",
                                                   "notifications.json"};
    return names;
}

const std::map<std::string, std::vector<std::string>>& Recording::answerChannels() {
    // The built-in player's choices are free text (it ignores what it does not know).
    static const std::map<std::string, std::vector<std::string>> channels = {
        {"rewarded-video", {"watched", "skipped"}},
        {"rewarded-load", {"loaded", "failed"}},
        {"PLANETEE_AUTOPLAY", {}},
    };
    return channels;
}

// Mixes in each byte by xor and then a multiplication that wraps modulo 2^64, so the order of the
// bytes matters. Digests are stored in recordings, so a change to the constants or the steps makes
// every stored one differ. Reading through unsigned char keeps the result the same where char is
// signed.
std::string Recording::Digest(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, padded with leading zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Gives one digest per round, in report order. Each round is parsed and dumped again before
// hashing, so spacing and key order in the file do not affect the digest, while a changed value
// does.
std::vector<std::string> Recording::ReportRounds(const std::string& bytes) {
    std::vector<std::string> rounds;
    const json whole = json::parse(bytes, nullptr, false);
    if (!whole.is_discarded()) {
        if (whole.is_object() && whole.contains("rounds") && whole["rounds"].is_array())
            for (const json& round : whole["rounds"]) rounds.push_back(Digest(round.dump()));
        return rounds;
    }
    // Not one document: entries a line each (an appended report, or one cut by a kill).
    size_t start = 0;
    // Walks the text line by line; a last line without a newline ends at the end of the text.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == ',' || line.back() == ' ' || line.back() == '\r')) line.pop_back();
        // The commas between array entries were stripped above, as they would make the line
        // invalid JSON. Brackets on lines of their own and a half-written last entry do not parse
        // to an object and are skipped.
        const json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && !entry.contains("rounds")) rounds.push_back(Digest(entry.dump()));
    }
    return rounds;
}

// Compares this state, that of the replay, with the recorded one and returns a message for each
// difference found; an empty list means none. The report is looked at only if the recording has
// one.
std::vector<std::string> Recording::EndState::Differences(const EndState& recorded) const {
    std::vector<std::string> out;
    if (recorded.hasReport && !hasReport) out.push_back("the report was not written");
    if (recorded.hasReport && hasReport && report != recorded.report) {
        size_t round = 0;
        // Finds the first round that differs, counting from 0, while the message counts from 1.
        // Rounds a b c against a b d stop at 2 and name round 3; a b against a b c does the same,
        // because the shorter list ends there.
        while (round < rounds.size() && round < recorded.rounds.size() && rounds[round] == recorded.rounds[round])
            ++round;
        // All the rounds agree in number and content although the whole digests do not, so the
        // change lies elsewhere in the report.
        if (round == rounds.size() && round == recorded.rounds.size())
            out.push_back("the report differs outside its rounds");
        else
            out.push_back("the report differs from round " + std::to_string(round + 1) + " (" +
                          std::to_string(rounds.size()) + (rounds.size() == 1 ? " round" : " rounds") +
                          "; the recording has " + std::to_string(recorded.rounds.size()) + ")");
    }
    auto a = files.begin();
    auto b = recorded.files.begin();
    // Merges two lists in ascending name order, moving on the side with the smaller name, or both
    // when the names match. With a, c here and a, b recorded, it compares a, reports b as not
    // written, then c as written only here.
    while (a != files.end() || b != recorded.files.end()) {
        if (b == recorded.files.end() || (a != files.end() && a->first < b->first)) {
            out.push_back(a->first + " was written, which the recording did not write");
            ++a;
        } else if (a == files.end() || b->first < a->first) {
            out.push_back(b->first + " was not written");
            ++b;
        } else {
            if (a->second != b->second) out.push_back(a->first + " differs");
            ++a;
            ++b;
        }
    }
    return out;
}

// Compares just the fields the kind uses, so a leftover flag or point in another kind does not
// make two inputs differ. Coordinates are compared exactly, without a tolerance.
bool Recording::Input::operator==(const Input& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Pointer:
            return phase == o.phase && point.x == o.point.x && point.y == o.point.y && pointerId == o.pointerId;
        case Kind::Back:
            return true;
        case Kind::Focus:
        case Kind::Pause:
            return flag == o.flag;
    }
    return false;
}

// File contents go into the header as hex because they may be any bytes, and the plain dump() in
// FormatHeader throws on invalid UTF-8.
std::string Recording::Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Reverses Hex and takes lowercase digits only: "4f" gives 4 * 16 + 15 = 79. An empty text is
// valid and gives no bytes. On a bad digit `out` keeps the bytes decoded so far, so use it only
// after true.
bool Recording::Unhex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

std::string Recording::FormatHeader(const Header& h) {
    ordered j;
    j["recording"] = "planetee";
    j["version"] = version;
    j["build"] = h.build;
    j["data"] = h.data;
    j["seed"] = h.seed;
    ordered options;
    // Left out when unset, which the reader turns back into an unset fixedDt; the other options
    // are written even at their defaults.
    if (h.fixedDt) options["fixedDt"] = *h.fixedDt;
    options["autoplay"] = h.autoplayRounds;
    options["monkey"] = h.monkey;
    options["scene"] = h.scene;
    options["panel"] = h.panel;
    options["timeService"] = h.timeServiceUrl;
    j["options"] = options;
    j["window"] = {h.windowWidth, h.windowHeight};
    j["locale"] = h.locale;
    ordered files = ordered::object();
    for (const auto& [name, content] : h.files) {
        // Null records that the file did not exist, while an existing but empty file becomes an
        // empty string. ReadHeader keeps the two apart.
        if (content)
            files[name] = Hex(*content);
        else
            files[name] = nullptr;
    }
    j["files"] = files;
    return j.dump() + "\n";
}

// Writes the time step only when it differs from previousDt, which must be the step of the frame
// written just before. Steps of 0.016, 0.016 and 0.033 put "dt" on frames 1 and 3. For the first
// frame previousDt must be a value no step can have, because the reader refuses a first frame
// without "dt".
std::string Recording::FormatFrame(const Frame& f, double previousDt) {
    ordered j;
    j["f"] = f.number;
    if (f.dt != previousDt) j["dt"] = f.dt;
    auto inputs = [&](const char* key, const std::vector<Input>& list) {
        if (list.empty()) return;
        ordered a = ordered::array();
        for (const Input& in : list) a.push_back(InputJson(in));
        j[key] = a;
    };
    inputs("in", f.inputs);
    if (!f.http.empty()) {
        ordered a = ordered::array();
        for (const HttpAnswer& h : f.http) a.push_back(ordered::array({h.request, h.status, h.body, h.error}));
        j["http"] = a;
    }
    if (!f.answers.empty()) {
        ordered a = ordered::array();
        for (const Answer& ans : f.answers) a.push_back(ordered::array({ans.channel, ans.value}));
        j["ans"] = a;
    }
    inputs("auto", f.automated);
    // Bodies and answers from outside may hold anything; invalid UTF-8 is replaced, not thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// lastFrame must be the number of the last frame written, or 0 if there was none, as the reader
// checks it against its own count. A null state leaves the "state" key out.
std::string Recording::FormatEnd(const std::string& reason, long lastFrame, const EndState* state) {
    ordered j;
    j["end"] = reason;
    j["f"] = lastFrame;
    if (state) j["state"] = EndStateJson(*state);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string Recording::FormatInput(const Input& input) { return InputJson(input).dump(); }

// ---- Reading ---------------------------------------------------------------------------------

bool RecordingReader::Fail(const std::string& why) {
    // Returns false so that callers can fail in one statement. The message stays set, and from
    // then on Next refuses to read.
    m_error = "line " + std::to_string(m_line) + ": " + why;
    return false;
}

// False has three meanings, told apart by the members: the file ended after a whole line (nothing
// set), the last line has no newline (m_cut), or the line is too long (m_error). The line is
// returned without its newline.
bool RecordingReader::ReadLine(std::string& line) {
    line.clear();
    if (!m_in.good()) return false;
    // A line longer than any this game writes is damage, not a reason to hold all of it.
    int c;
    while ((c = m_in.get()) != std::char_traits<char>::eof()) {
        if (c == '\n') {
            ++m_line;
            return true;
        }
        // The newline is tested first, so a line of exactly maxLine characters still passes and
        // one more character fails.
        if (line.size() >= Recording::maxLine) {
            ++m_line;
            m_error = "line " + std::to_string(m_line) + ": longer than a recording's lines";
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    // No newline: the writer was stopped inside this line.
    if (!line.empty()) m_cut = true;
    return false;
}

// Must run before Next: it takes the first line and sets m_version, which decides whether an end
// state is read. Stops at the first bad field, so `h` is complete only on true.
bool RecordingReader::ReadHeader(Recording::Header& h) {
    std::string line;
    if (!ReadLine(line)) {
        // ReadLine sets a message only for an overlong line, which must not be overwritten here.
        if (m_error.empty()) m_error = "empty, or cut inside its first line";
        return false;
    }
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("recording") || j["recording"] != "planetee")
        return Fail("not a recording of this game");
    // Version 1 lacks the locale and the end state; the rest reads the same.
    if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<long long>() < 1 ||
        j["version"].get<long long>() > Recording::version)
        return Fail("a recording format this build does not read");
    m_version = static_cast<int>(j["version"].get<long long>());
    if (!j.contains("build") || !j["build"].is_string() || !j.contains("data") || !j["data"].is_string())
        return Fail("no build id");
    h.build = j["build"].get<std::string>();
    h.data = j["data"].get<std::string>();
    // The upper bound is the largest 32-bit value, so the cast below loses nothing. Negative and
    // fractional seeds are not unsigned numbers and fail.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || j["seed"].get<unsigned long long>() > 0xFFFFFFFFull)
        return Fail("no seed");
    h.seed = static_cast<uint32_t>(j["seed"].get<unsigned long long>());
    if (!j.contains("options") || !j["options"].is_object()) return Fail("no options");
    const json& o = j["options"];
    // The options may each be missing, in which case the header keeps its default; a key that is
    // present must hold a valid value.
    if (o.contains("fixedDt")) {
        if (!o["fixedDt"].is_number() || !(o["fixedDt"].get<double>() > 0.0) || o["fixedDt"].get<double>() > 1.0)
            return Fail("a bad fixedDt");
        h.fixedDt = o["fixedDt"].get<double>();
    }
    if (o.contains("autoplay")) {
        if (!o["autoplay"].is_number_integer() || o["autoplay"].get<long long>() < 0 ||
            o["autoplay"].get<long long>() > 1000000)
            return Fail("a bad autoplay count");
        h.autoplayRounds = static_cast<int>(o["autoplay"].get<long long>());
    }
    if (o.contains("monkey")) {
        if (!o["monkey"].is_boolean()) return Fail("a bad monkey switch");
        h.monkey = o["monkey"].get<bool>();
    }
    if (!OptionalString(o, "scene", h.scene) || !OptionalString(o, "panel", h.panel) ||
        !OptionalString(o, "timeService", h.timeServiceUrl))
        return Fail("a bad option");
    if (!j.contains("window") || !j["window"].is_array() || j["window"].size() != 2 ||
        !j["window"][0].is_number_integer() || !j["window"][1].is_number_integer())
        return Fail("no window size");
    const long long w = j["window"][0].get<long long>(), hgt = j["window"][1].get<long long>();
    if (w < 90 || hgt < 160 || w > 8192 || hgt > 8192) return Fail("a bad window size");
    h.windowWidth = static_cast<int>(w);
    h.windowHeight = static_cast<int>(hgt);
    if (m_version >= 2) {
        if (!j.contains("locale") || !j["locale"].is_string() || j["locale"].get<std::string>().size() > 100)
            return Fail("no locale");
        h.locale = j["locale"].get<std::string>();
    }
    if (!j.contains("files") || !j["files"].is_object()) return Fail("no data folder");
    const auto& known = Recording::stateFiles();
    for (const auto& [name, content] : j["files"].items()) {
        // Lets through only names from stateFiles(), so the keys of h.files are known names and
        // not arbitrary text from the recording.
        if (std::find(known.begin(), known.end(), name) == known.end()) return Fail("an unknown file '" + name + "'");
        if (content.is_null()) {
            h.files[name] = std::nullopt;
            continue;
        }
        std::string bytes;
        if (!content.is_string() || !Recording::Unhex(content.get<std::string>(), bytes))
            return Fail("the content of '" + name + "' is damaged");
        h.files[name] = std::move(bytes);
    }
    return true;
}

// Reads one line and fills `f` only when it returns true. False covers the normal end, a file that
// stops early and damage, so the caller has to look at the reader's state to know which.
bool RecordingReader::Next(Recording::Frame& f) {
    if (m_ended || !m_error.empty()) return false;
    std::string line;
    if (!ReadLine(line)) return false;
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail("not a JSON object");
    if (!j.contains("f") || !j["f"].is_number_integer()) return Fail("no frame number");
    const long long number = j["f"].get<long long>();
    if (j.contains("end")) {
        // The end line repeats the number of the last frame: after frame 120 it must carry 120.
        // This shows when whole lines before the end are lost.
        if (!j["end"].is_string() || number != m_lastFrame) return Fail("a bad end");
        // A session that never started has no end state.
        if (m_version >= 2 && j.contains("state")) {
            Recording::EndState state;
            if (!ParseEndState(j["state"], state)) return Fail("a bad end state");
            m_endState = std::move(state);
        }
        // Nothing may follow the end but the end of the file; a recording with more is damaged,
        // not ended.
        if (m_in.peek() != std::char_traits<char>::eof()) {
            ++m_line;
            m_endState.reset();
            return Fail("lines after the end");
        }
        m_ended = true;
        m_endReason = j["end"].get<std::string>();
        return false;
    }
    // Frames must be numbered without gaps or repeats, since a missing one would also lose its
    // inputs and perhaps a change of time step.
    if (number != m_lastFrame + 1)
        return Fail("frame " + std::to_string(number) + " follows frame " + std::to_string(m_lastFrame));
    // Clears what a reused Frame still holds; the lists below are appended to and would otherwise
    // keep the previous frame's entries.
    f = Recording::Frame{};
    f.number = static_cast<long>(number);
    if (j.contains("dt")) {
        // Zero is allowed, unlike for fixedDt, and the longest step is one hour.
        if (!j["dt"].is_number() || !(j["dt"].get<double>() >= 0.0) || j["dt"].get<double>() > 3600.0)
            return Fail("a bad time step");
        m_dt = j["dt"].get<double>();
    } else if (m_lastFrame == 0) {
        return Fail("the first frame has no time step");
    }
    // m_dt carries the step over to frames that leave it out. If frame 1 gives 0.016 and frame 2
    // gives none, both get 0.016.
    f.dt = m_dt;
    if (!ParseInputs(j, "in", f.inputs) || !ParseInputs(j, "auto", f.automated)) return Fail("a bad input");
    if (j.contains("http")) {
        if (!j["http"].is_array()) return Fail("bad network answers");
        for (const json& a : j["http"]) {
            // Each answer is request, status, body and error, in the order FormatFrame writes
            // them.
            if (!a.is_array() || a.size() != 4 || !a[0].is_number_unsigned() || !a[1].is_number_integer() ||
                !a[2].is_string() || !a[3].is_string())
                return Fail("a bad network answer");
            const long long status = a[1].get<long long>();
            if (status < 0 || status > 999) return Fail("a bad network status");
            f.http.push_back(
                {a[0].get<uint64_t>(), static_cast<long>(status), a[2].get<std::string>(), a[3].get<std::string>()});
        }
    }
    if (j.contains("ans")) {
        if (!j["ans"].is_array()) return Fail("bad answers");
        for (const json& a : j["ans"]) {
            if (!a.is_array() || a.size() != 2 || !a[0].is_string() || !a[1].is_string()) return Fail("a bad answer");
            const std::string channel = a[0].get<std::string>(), value = a[1].get<std::string>();
            const auto known = Recording::answerChannels().find(channel);
            if (known == Recording::answerChannels().end())
                return Fail("an answer on an unknown channel" + Quoted(channel));
            // A channel with an empty list takes any value. The channel name can go into the
            // message as it is, having matched a known one, whereas the value comes from the file
            // and passes through Quoted.
            if (!known->second.empty() &&
                std::find(known->second.begin(), known->second.end(), value) == known->second.end())
                return Fail("an answer" + Quoted(value) + " that '" + channel + "' does not give");
            f.answers.push_back({channel, value});
        }
    }
    // Moves on only after the whole line has passed its checks, so m_lastFrame is the last frame
    // handed out, even after a failure.
    m_lastFrame = f.number;
    return true;
}

}  // namespace engine
