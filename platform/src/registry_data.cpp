// The registry store in memory, and its text in the registry-export format.
#include "platform/registry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "ascii.h"
#include "registry_names.h"

namespace platform {

namespace {

// parse requires the first line, after an optional byte order mark, to equal this text exactly,
// and serialize always writes it first.
constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view Bom = "\xEF\xBB\xBF";

using detail::hiveName;

// Finds the hive by its spelling, ignoring ASCII case, so "hkey_current_user" gives
// Hive::CurrentUser; any other name gives nullopt.
std::optional<Hive> hiveNamed(std::string_view name)
{
    for (const auto& [hive, spelt] : detail::HiveNames)
        if (detail::equalsIgnoringAsciiCase(name, spelt)) return hive;
    return std::nullopt;
}

// Text that fits on one line of the store.
bool storable(std::string_view text) { return text.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos; }

// The platform's limits, which also keep a deep key's full names (one per level) small.
constexpr size_t MaxKeyNameCharacters = 255;
// Each name counts toward this when it is read, so a path of exactly 512 names passes and the
// 513th name fails.
constexpr size_t MaxKeyLevels = 512;
constexpr std::string_view EmptyKeyName = "an empty key name";

// UTF-16 units of UTF-8 text, as the platform counts a name's characters.
size_t utf16Length(std::string_view utf8)
{
    // Counts from the byte pattern only and does not validate the UTF-8. For example, "é" (C3 A9)
    // counts 1, and a four-byte character starting with F0 counts 2.
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;  // a character's first byte
        if (c >= 0xF0) ++units;  // beyond the basic plane: a surrogate pair
    }
    return units;
}

// What makes a key path below a hive unfit for the store, or nullopt for a fit one: "" (the
// hive itself) or 1 to 512 names of 1 to 255 characters, separated by single backslashes.
std::optional<std::string_view> keyPathProblem(std::string_view path)
{
    // An empty path stands for the hive itself, which always fits.
    if (path.empty()) return std::nullopt;
    if (!storable(path)) return "a line break in a key name";
    size_t levels = 0;
    // The bound is <= rather than < so that a trailing backslash still yields one final empty
    // name. For example, "a\\" splits into "a" and "", and "a\\\\b" holds an empty middle name;
    // both give EmptyKeyName.
    for (size_t start = 0; start <= path.size(); ++levels) {
        const size_t end = std::min(path.find('\\', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name.empty()) return EmptyKeyName;
        if (utf16Length(name) > MaxKeyNameCharacters) return "a key name over 255 characters";
        if (levels == MaxKeyLevels) return "a key more than 512 levels deep";
        start = end + 1;
    }
    return std::nullopt;
}

// Also accepts "", so the callers that use it treat the hive itself as a valid path.
bool validKeyPath(std::string_view path) { return !keyPathProblem(path); }

// Escapes only backslash and double quote, the two escapes LineReader::quoted accepts, so parse
// reads serialize's text back unchanged.
std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Nine bytes hold eight digits plus snprintf's terminator. For example, 255 becomes "000000ff".
std::string hex8(uint32_t value)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return digits;
}

// Reading one line of the store; every failure names what is wrong.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    bool atEnd() const { return pos_ == line_.size(); }
    // Consumes the literal only when the whole of it is next. substr clamps at the end of the
    // line, so a partial match there fails.
    bool take(std::string_view literal)
    {
        if (line_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }
    bool peek(char c) const { return pos_ < line_.size() && line_[pos_] == c; }

    // A "quoted" text in which only \\ and \" are escapes. A lone CR is refused: the store
    // could not write it back.
    std::optional<std::string> quoted(std::string* error)
    {
        // Every caller passes a non-null error, which failed writes through without checking.
        if (!take("\"")) return failed(error, "expected a quoted text");
        std::string text;
        while (pos_ < line_.size()) {
            char c = line_[pos_++];
            if (c == '"') return text;
            if (c == '\r') return failed(error, "a line break in a quoted text");
            if (c == '\\') {
                // A backslash that ends the line falls out of the loop and is reported as an
                // unclosed quote.
                if (pos_ == line_.size()) break;
                char escaped = line_[pos_++];
                if (escaped != '\\' && escaped != '"')
                    return failed(error, std::string("unknown escape \"\\") + escaped + "\" in a quoted text");
                c = escaped;
            }
            text += c;
        }
        return failed(error, "a quoted text has no closing quote");
    }

    // 1 to 8 hex digits, up to the end of the line.
    std::optional<uint32_t> hexNumber(std::string* error)
    {
        // Takes the rest of the line, so the number must end the line. The length test refuses
        // nine digits even when leading zeros would keep the value in range.
        const std::string_view digits = line_.substr(pos_);
        uint32_t number = 0;
        const auto [stop, code] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        if (digits.empty() || digits.size() > 8 || code != std::errc() || stop != digits.data() + digits.size())
            return failed(error, "a dword needs 1 to 8 hex digits");
        pos_ = line_.size();
        return number;
    }

private:
    static std::nullopt_t failed(std::string* error, std::string what)
    {
        *error = std::move(what);
        return std::nullopt;
    }

    std::string_view line_;
    size_t pos_ = 0;
};

}  // namespace

// ---- the store in memory

RegistryData::Key* RegistryData::find(Hive hive, std::string_view path)
{
    // keys_ is keyed by the folded full name, so lookups ignore case, while Key::name keeps the
    // spelling the key was created with.
    auto it = keys_.find(detail::foldAscii(detail::fullKeyName(hive, path)));
    return it == keys_.end() ? nullptr : &it->second;
}

const RegistryData::Key* RegistryData::find(Hive hive, std::string_view path) const
{
    // The non-const find changes nothing, so it can serve as the const version.
    return const_cast<RegistryData*>(this)->find(hive, path);
}

bool RegistryData::keyExists(Hive hive, std::string_view path) const
{
    // The hive itself ("") always exists, even when no key under it was ever created.
    return path.empty() || (validKeyPath(path) && find(hive, path));
}

const RegistryValue* RegistryData::value(Hive hive, std::string_view path, std::string_view name) const
{
    const Key* key = find(hive, path);
    if (!key) return nullptr;
    auto it = key->values.find(detail::foldAscii(name));
    // Each entry maps a folded value name to a pair of its first spelling and the value, and this
    // returns the value.
    return it == key->values.end() ? nullptr : &it->second.second;
}

std::vector<std::string> RegistryData::subkeys(Hive hive, std::string_view path) const
{
    std::vector<std::string> names;
    if (!validKeyPath(path)) return names;
    // The trailing backslash keeps a sibling such as "ab" from matching the prefix of "a". keys_
    // is ordered, so every descendant follows lower_bound contiguously.
    const std::string prefix = detail::foldAscii(detail::fullKeyName(hive, path)) + "\\";
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix); ++it) {
        // Only direct children have no further backslash after the prefix. The child's name is cut
        // from the stored spelling at the prefix's length.
        if (it->first.find('\\', prefix.size()) == std::string::npos) names.push_back(it->second.name.substr(prefix.size()));
    }
    return names;
}

bool RegistryData::hasValues(Hive hive, std::string_view path) const
{
    const Key* key = find(hive, path);
    return key && !key->values.empty();
}

bool RegistryData::createKey(Hive hive, std::string_view path)
{
    if (!validKeyPath(path)) return false;
    std::string folded = detail::foldAscii(hiveName(hive));
    std::string spelt(hiveName(hive));
    if (path.empty()) {
        // try_emplace keeps an existing hive entry and its spelling.
        keys_.try_emplace(folded, Key{spelt, {}});
        return true;
    }
    // Level by level, each missing one under its parent's spelling: both names grow by one
    // level at a time.
    for (size_t start = 0;;) {
        const size_t end = std::min(path.find('\\', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        folded.append("\\").append(detail::foldAscii(name));
        spelt.append("\\").append(name);
        const auto [it, inserted] = keys_.try_emplace(folded, Key{spelt, {}});
        if (end == path.size()) return true;
        // An existing level's spelling replaces the spelling from the path, so the children below
        // it take the parent's spelling.
        if (!inserted) spelt = it->second.name;
        start = end + 1;
    }
}

bool RegistryData::setValue(Hive hive, std::string_view path, std::string_view name, RegistryValue value)
{
    // Only names and texts that fit on one line are stored. A dword has no text to check.
    if (!storable(name) || (value.type == RegistryValue::Type::String && !storable(value.text))) return false;
    if (!createKey(hive, path)) return false;
    // createKey has just succeeded, so find cannot return null here.
    auto& values = find(hive, path)->values;
    auto [it, inserted] = values.try_emplace(detail::foldAscii(name), std::string(name), value);
    // Replacing only the value keeps the name's first spelling.
    if (!inserted) it->second.second = std::move(value);
    return true;
}

bool RegistryData::deleteValue(Hive hive, std::string_view path, std::string_view name)
{
    Key* key = find(hive, path);
    // Returns false both when the key is missing and when it has no such value.
    return key && key->values.erase(detail::foldAscii(name)) > 0;
}

bool RegistryData::deleteTree(Hive hive, std::string_view path)
{
    // With an empty path this removes the hive entry and every key under it.
    if (!keyExists(hive, path)) return false;
    const std::string folded = detail::foldAscii(detail::fullKeyName(hive, path));
    keys_.erase(folded);
    const std::string prefix = folded + "\\";
    auto it = keys_.lower_bound(prefix);
    while (it != keys_.end() && it->first.starts_with(prefix)) it = keys_.erase(it);
    return true;
}

// ---- the text format

std::optional<RegistryData> RegistryData::parse(std::string_view text, std::string* error)
{
    std::string why;
    size_t lineNumber = 0;
    auto failAt = [&](const std::string& what) {
        // The error is optional. Each message is prefixed with its 1-based line number, such as
        // "3: a value before the first key".
        if (error) *error = std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };

    if (text.starts_with(Bom)) text.remove_prefix(Bom.size());
    RegistryData data;
    std::optional<std::pair<Hive, std::string>> current;
    // The lineNumber test runs the loop once even for empty text, so an empty input fails with the
    // header message instead of parsing as an empty store.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // When the text ends in a newline, it becomes empty here and no extra empty line is read.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (line.find('\0') != std::string_view::npos) return failAt("a NUL character");
        if (lineNumber == 1) {
            if (line != Header) return failAt("expected \"" + std::string(Header) + "\"");
            continue;
        }
        // Lines of only spaces and tabs count as blank lines.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

        if (line.front() == '[') {
            // size < 3 refuses "[]" and "[", which would otherwise pass with one bracket serving
            // as both ends.
            if (line.back() != ']' || line.size() < 3) return failAt("a key line must be [KEY]");
            const std::string_view name = line.substr(1, line.size() - 2);
            const size_t slash = name.find('\\');
            const auto hive = hiveNamed(name.substr(0, slash));
            if (!hive) return failAt("unknown hive \"" + std::string(name.substr(0, slash)) + "\"");
            const std::string_view path = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
            // A lone trailing backslash after the hive, as in "[HKEY_CURRENT_USER\\]", leaves an
            // empty path, which keyPathProblem would accept as the hive itself.
            const auto problem = slash != std::string_view::npos && path.empty() ? EmptyKeyName : keyPathProblem(path);
            // This compares the text, so every empty-name problem also quotes the whole key line.
            if (problem == EmptyKeyName) return failAt(std::string(EmptyKeyName) + " in \"" + std::string(name) + "\"");
            if (problem) return failAt(std::string(*problem));
            // The path was checked just above, so creation cannot fail here. Values that follow go
            // to this key until the next key line.
            data.createKey(*hive, path);
            current.emplace(*hive, std::string(path));
            continue;
        }

        if (line.front() != '"' && line.front() != '@') return failAt("not a key, a value or a blank line");
        if (!current) return failAt("a value before the first key");
        LineReader reader(line);
        std::string name;
        // "@" stands for the empty (default) value name, which serialize writes back as "@".
        if (!reader.take("@")) {
            auto quoted = reader.quoted(&why);
            if (!quoted) return failAt(why);
            name = std::move(*quoted);
        }
        if (!reader.take("=")) return failAt("expected \"=\" after the value name");
        RegistryValue value;
        if (reader.peek('"')) {
            auto quoted = reader.quoted(&why);
            if (!quoted) return failAt(why);
            value = RegistryValue::string(std::move(*quoted));
        } else if (reader.take("dword:")) {
            auto number = reader.hexNumber(&why);
            if (!number) return failAt(why);
            value = RegistryValue::number(*number);
        } else {
            return failAt("expected a \"text\" or a dword:00000000 value");
        }
        // A dword has already read to the end of the line, so only a quoted value can leave text
        // here.
        if (!reader.atEnd()) return failAt("unexpected text after the value");
        if (!data.setValue(current->first, current->second, name, std::move(value)))
            return failAt("a value the store cannot hold");
    }
    return data;
}

std::string RegistryData::serialize() const
{
    std::string out = std::string(Header) + "\n";
    // Keys come out in folded-name order. Each key is preceded by a blank line, which parse skips.
    for (const auto& [folded, key] : keys_) {
        out += "\n[" + key.name + "]\n";
        for (const auto& [foldedName, entry] : key.values) {
            const auto& [name, value] = entry;
            out += name.empty() ? "@" : quote(name);
            out += "=";
            // hex8 writes exactly eight digits, the most hexNumber accepts.
            out += value.type == RegistryValue::Type::String ? quote(value.text) : "dword:" + hex8(value.dword);
            out += "\n";
        }
    }
    return out;
}

}  // namespace platform
