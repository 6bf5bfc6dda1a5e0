#pragma once
// The registry store: one text file in the registry-export format ("Windows Registry Editor
// Version 5.00"), UTF-8, read and written whole under a file lock and replaced through a temp
// file and rename. Its path is the environment variable ZUV_REGISTRY, else registry.reg in the
// program's directory. Key paths use backslashes and compare without regard to case.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Hive { LocalMachine, ClassesRoot, CurrentUser };

struct RegistryValue {
    enum class Type { String, Dword };
    Type type = Type::String;
    std::string text;  // String
    uint32_t dword = 0;  // Dword

    static RegistryValue string(std::string text) { return {Type::String, std::move(text), 0}; }
    static RegistryValue number(uint32_t value) { return {Type::Dword, {}, value}; }
    bool operator==(const RegistryValue&) const = default;
};

// An in-memory copy of the whole store.
class RegistryData {
public:
    // Parses the store's text; a failure reads "<line>: <what is wrong>".
    static std::optional<RegistryData> parse(std::string_view text, std::string* error = nullptr);
    std::string serialize() const;

    bool keyExists(Hive hive, std::string_view path) const;
    // The value named name ("" is the key's default value), or null.
    const RegistryValue* value(Hive hive, std::string_view path, std::string_view name) const;
    // Names of the direct subkeys, as they were written.
    std::vector<std::string> subkeys(Hive hive, std::string_view path) const;
    bool hasValues(Hive hive, std::string_view path) const;

    // Creates the key and its missing parents. False for a path the store cannot hold (an empty
    // key name, a name over 255 characters, more than 512 levels, a line break or NUL).
    bool createKey(Hive hive, std::string_view path);
    // Creates the key if needed and sets the value. False for a path, name or text that the store
    // cannot hold (a line break or NUL).
    bool setValue(Hive hive, std::string_view path, std::string_view name, RegistryValue value);
    bool deleteValue(Hive hive, std::string_view path, std::string_view name);
    // Deletes the key with all its subkeys; false when it did not exist.
    bool deleteTree(Hive hive, std::string_view path);

private:
    struct Key {
        std::string name;  // full path as written, hive included
        std::map<std::string, std::pair<std::string, RegistryValue>> values;  // folded name → (name, value)
    };
    Key* find(Hive hive, std::string_view path);
    const Key* find(Hive hive, std::string_view path) const;
    std::map<std::string, Key> keys_;  // folded full path → key
};

namespace registry {

std::string storePath();
// The store as it is now (a missing file is an empty store); nullopt when it cannot be read
// or does not parse.
std::optional<RegistryData> read(std::string* error = nullptr);
// Runs change on the current store under an exclusive lock and writes the result when change
// answers true; true when it was written. A store that does not parse, or a change that would
// make it too large to read back, is refused and the store left as it is. Parse failures read
// "<store path>:<line>: <what is wrong>".
bool update(const std::function<bool(RegistryData&)>& change, std::string* error = nullptr);

// The Windows-style calls on top of read and update.
bool keyExists(Hive hive, std::string_view path);
// A string value whose UTF-8 text with its terminator fits maxBytes; nullopt otherwise (a text
// that does not fit says "more data" in *error, as ERROR_MORE_DATA would).
std::optional<std::string> queryString(Hive hive, std::string_view path, std::string_view name, size_t maxBytes,
                                       std::string* error = nullptr);
std::optional<uint32_t> queryDword(Hive hive, std::string_view path, std::string_view name);
bool setString(Hive hive, std::string_view path, std::string_view name, std::string_view text,
               std::string* error = nullptr);
bool setDword(Hive hive, std::string_view path, std::string_view name, uint32_t value, std::string* error = nullptr);
// False when the key did not exist (or the store could not be changed).
bool deleteTree(Hive hive, std::string_view path, std::string* error = nullptr);

}  // namespace registry
}  // namespace platform
