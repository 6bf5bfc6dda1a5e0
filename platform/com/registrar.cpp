/*
 * Parses registrar scripts and applies them to a RegistryData. A Tokenizer splits the text into
 * words, quoted texts, braces and '=', with %NAME% variables replaced. A Parser builds a RootNode
 * tree of KeyNodes, each with its removal flag, default value, named values and subkeys. apply
 * then registers or unregisters that tree on a copy of the store, which replaces the store only
 * when every key succeeds. Script errors are thrown as ScriptError with "line N: ..." and turned
 * by parse into a null result and error text.
 */
#include <platform/com/registrar.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::com {

namespace {

// A script error: what and where.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// keyList refuses depth 33 and beyond, where the root's own list is depth 1, so the 32nd nested "K
// {" inside a root fails.
constexpr int MaxDepth = 32;

bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Token {
    enum class Kind { Word, Quoted, Open, Close, Equals, End };
    Kind kind = Kind::End;
    std::string text;  // a word or quoted text, variables replaced
    int line = 0;

    // Only unquoted words match keywords, so a quoted 'val' or 'ForceRemove' is an ordinary name.
    bool isWord(std::string_view word) const { return kind == Kind::Word && sameWord(text, word); }
    bool isName() const { return kind == Kind::Word || kind == Kind::Quoted; }
};

class Tokenizer {
public:
    Tokenizer(std::string_view script, const RegistrarVariables& variables) : script_(script), variables_(variables) {}

    // One token of lookahead: read runs once per token, and the reference returned stays good only
    // until next.
    const Token& peek()
    {
        if (!peeked_) peeked_ = read();
        return *peeked_;
    }
    Token next()
    {
        Token token = peek();
        peeked_.reset();
        return token;
    }
    [[noreturn]] void fail(const std::string& what, int line) const
    {
        throw ScriptError("line " + std::to_string(line) + ": " + what);
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // The token's line is taken after the blanks and before its text. A quoted text that spans
    // lines therefore reports the line it starts on, and End carries the last line.
    Token read()
    {
        while (pos_ < script_.size() && isSpace(script_[pos_])) {
            if (script_[pos_] == '\n') ++line_;
            ++pos_;
        }
        Token token;
        token.line = line_;
        if (pos_ == script_.size()) return token;
        std::string raw;
        if (script_[pos_] == '\'') {
            token.kind = Token::Kind::Quoted;
            ++pos_;
            for (;;) {
                if (pos_ == script_.size()) fail("a quoted text has no end", token.line);
                char q = script_[pos_++];
                if (q == '\'') {
                    // A doubled quote inside quoted text stands for one quote: 'o''brien' gives
                    // o'brien.
                    if (pos_ < script_.size() && script_[pos_] == '\'') {
                        raw += '\'';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                if (q == '\n') ++line_;
                raw += q;
            }
        } else {
            // Words run to the next blank: "{" alone is a brace, "{...}" a key name.
            while (pos_ < script_.size() && !isSpace(script_[pos_])) raw += script_[pos_++];
            // Braces and '=' must stand alone between blanks; "A=" or "A{" is a single word.
            if (raw == "{" || raw == "}" || raw == "=") {
                token.kind = raw == "{" ? Token::Kind::Open : raw == "}" ? Token::Kind::Close : Token::Kind::Equals;
                return token;
            }
            token.kind = Token::Kind::Word;
        }
        // Variables are expanded after the token's bounds are found and its quotes removed. A
        // value holding quotes, braces or %NAME% is therefore taken literally, never read as
        // script.
        token.text = expand(raw, token.line);
        return token;
    }

    // Replaces %NAME% by its variable and %% by a percent sign.
    std::string expand(std::string_view raw, int line) const
    {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                out += raw[i];
                continue;
            }
            // The closing '%' is searched for in the raw text only, so an inserted value is never
            // expanded again; '100%%' gives 100%.
            size_t end = raw.find('%', i + 1);
            if (end == std::string_view::npos) fail("a '%' has no closing '%'", line);
            std::string_view name = raw.substr(i + 1, end - i - 1);
            if (name.empty()) {
                out += '%';
            } else {
                auto variable = variables_.find(name);
                if (variable == variables_.end()) fail("unknown variable %" + std::string(name) + "%", line);
                out += variable->second;
            }
            i = end;
        }
        return out;
    }

    // A view: the script text must outlive the tokenizer.
    std::string_view script_;
    const RegistrarVariables& variables_;
    size_t pos_ = 0;
    int line_ = 1;
    std::optional<Token> peeked_;
};

// flag comes from a ForceRemove or NoRemove word before the name, defaultValue from "name =
// value", values from val lines and subkeys from keys inside the key's braces.
struct KeyNode {
    enum class Flag { None, ForceRemove, NoRemove };
    Flag flag = Flag::None;
    std::string name;
    std::optional<RegistryValue> defaultValue;
    std::vector<std::pair<std::string, RegistryValue>> values;
    std::vector<KeyNode> subkeys;
};

struct RootNode {
    Hive hive;
    std::vector<KeyNode> keys;
};

class Parser {
public:
    explicit Parser(Tokenizer& tokens) : tokens_(tokens) {}

    // Each root is a hive name then a braced key list; an empty script yields no roots, which
    // apply accepts without change.
    std::vector<RootNode> script()
    {
        std::vector<RootNode> roots;
        while (tokens_.peek().kind != Token::Kind::End) {
            Token name = tokens_.next();
            RootNode root{hiveNamed(name), {}};
            expect(Token::Kind::Open, "'{' after the root key");
            keyList(root.keys, nullptr, 1);
            roots.push_back(std::move(root));
        }
        return roots;
    }

private:
    Hive hiveNamed(const Token& token)
    {
        if (token.isWord("HKCR") || token.isWord("HKEY_CLASSES_ROOT")) return Hive::ClassesRoot;
        if (token.isWord("HKLM") || token.isWord("HKEY_LOCAL_MACHINE")) return Hive::LocalMachine;
        if (token.isWord("HKCU") || token.isWord("HKEY_CURRENT_USER")) return Hive::CurrentUser;
        tokens_.fail("unknown root key '" + token.text + "'", token.line);
    }

    void expect(Token::Kind kind, const std::string& what)
    {
        Token token = tokens_.next();
        if (token.kind != kind) tokens_.fail("expected " + what, token.line);
    }

    std::string name(const std::string& what)
    {
        Token token = tokens_.next();
        // A brace, '=' or End token fails here, as does an empty quoted name ''.
        if (!token.isName() || token.text.empty()) tokens_.fail("expected " + what, token.line);
        return token.text;
    }

    // "s 'text'" or "d 'number'" (decimal or 0x hex).
    RegistryValue value()
    {
        Token type = tokens_.next();
        Token text = tokens_.next();
        if (!text.isName()) tokens_.fail("expected a value after its type", text.line);
        if (type.isWord("s")) return RegistryValue::string(text.text);
        if (type.isWord("d")) {
            std::string_view digits = text.text;
            int base = 10;
            // "0x" alone is not a prefix: from_chars stops at the x and the end check refuses it.
            // '0x1F' gives 31; '4294967296' overflows and is refused.
            if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
                digits.remove_prefix(2);
                base = 16;
            }
            uint32_t number = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
            if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
                tokens_.fail("'" + text.text + "' is not a 32-bit number", text.line);
            return RegistryValue::number(number);
        }
        tokens_.fail("unsupported value type '" + type.text + "'", type.line);
    }

    // Entries up to the closing brace. values is null at the root, where a key holds no values.
    void keyList(std::vector<KeyNode>& keys, std::vector<std::pair<std::string, RegistryValue>>* values, int depth)
    {
        if (depth > MaxDepth) tokens_.fail("keys nested too deeply", tokens_.peek().line);
        for (;;) {
            const Token& token = tokens_.peek();
            if (token.kind == Token::Kind::Close) {
                tokens_.next();
                return;
            }
            if (token.kind == Token::Kind::End) tokens_.fail("a '{' has no closing '}'", token.line);
            if (token.isWord("val")) {
                int line = tokens_.next().line;
                if (!values) tokens_.fail("a value outside a key", line);
                std::string valueName = name("the value's name");
                expect(Token::Kind::Equals, "'=' after the value's name");
                values->emplace_back(valueName, value());
                continue;
            }
            KeyNode key;
            // A removal word is consumed before the name; Delete is refused outright.
            if (token.isWord("ForceRemove")) {
                key.flag = KeyNode::Flag::ForceRemove;
                tokens_.next();
            } else if (token.isWord("NoRemove")) {
                key.flag = KeyNode::Flag::NoRemove;
                tokens_.next();
            } else if (token.isWord("Delete")) {
                tokens_.fail("'Delete' is not supported", token.line);
            }
            int line = tokens_.peek().line;
            key.name = name("a key name");
            // childPath joins names with backslashes, so a backslash in one name would reach a
            // different key.
            if (key.name.find('\\') != std::string::npos) tokens_.fail("a key name holds a backslash", line);
            // Both the default value and the braced block are optional; a key with neither is only
            // created.
            if (tokens_.peek().kind == Token::Kind::Equals) {
                tokens_.next();
                key.defaultValue = value();
            }
            if (tokens_.peek().kind == Token::Kind::Open) {
                tokens_.next();
                keyList(key.subkeys, &key.values, depth + 1);
            }
            keys.push_back(std::move(key));
        }
    }

    Tokenizer& tokens_;
};

std::string childPath(const std::string& parent, const std::string& name)
{
    return parent.empty() ? name : parent + "\\" + name;
}

// False when the store cannot hold a name or text (a line break, say).
bool registerKey(RegistryData& data, Hive hive, const std::string& parent, const KeyNode& key)
{
    std::string path = childPath(parent, key.name);
    if (key.flag == KeyNode::Flag::ForceRemove) data.deleteTree(hive, path);
    if (!data.createKey(hive, path)) return false;
    if (key.defaultValue && !data.setValue(hive, path, "", *key.defaultValue)) return false;
    for (const auto& [name, value] : key.values)
        if (!data.setValue(hive, path, name, value)) return false;
    for (const KeyNode& subkey : key.subkeys)
        if (!registerKey(data, hive, path, subkey)) return false;
    return true;
}

void unregisterKey(RegistryData& data, Hive hive, const std::string& parent, const KeyNode& key)
{
    std::string path = childPath(parent, key.name);
    // A key that is not there ends the walk, so unregistering twice changes nothing.
    if (!data.keyExists(hive, path)) return;
    if (key.flag == KeyNode::Flag::ForceRemove) {
        data.deleteTree(hive, path);
        return;
    }
    // Subkeys go first so the emptiness check below sees what is left. The key itself is deleted
    // only when it is not NoRemove and no subkey remains, and any value the script did not name
    // goes with it.
    for (const KeyNode& subkey : key.subkeys) unregisterKey(data, hive, path, subkey);
    for (const auto& value : key.values) data.deleteValue(hive, path, value.first);
    if (key.flag != KeyNode::Flag::NoRemove && data.subkeys(hive, path).empty()) data.deleteTree(hive, path);
}

std::optional<std::vector<RootNode>> parse(std::string_view script, const RegistrarVariables& variables,
                                           std::string* error)
{
    // Only ScriptError is caught; anything else thrown leaves this function.
    try {
        Tokenizer tokens(script, variables);
        return Parser(tokens).script();
    } catch (const ScriptError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Changes data only when the whole script applies.
bool apply(RegistryData& data, const std::vector<RootNode>& roots, RegistrarMode mode, std::string* error)
{
    // Registration works on a copy, and a failure returns before the copy is moved in. The message
    // names the top-level key: a value refused under CLSID\{...}\InprocServer32 reports key CLSID.
    RegistryData changed = data;
    for (const RootNode& root : roots)
        for (const KeyNode& key : root.keys) {
            if (mode == RegistrarMode::Unregister) {
                unregisterKey(changed, root.hive, {}, key);
            } else if (!registerKey(changed, root.hive, {}, key)) {
                if (error) *error = "the registry store cannot hold a key or value of key " + key.name;
                return false;
            }
        }
    data = std::move(changed);
    return true;
}

}  // namespace

// A parse or apply failure gives E_FAIL with data unchanged.
HRESULT applyRegistryScript(RegistryData& data, std::string_view script, const RegistrarVariables& variables,
                            RegistrarMode mode, std::string* error)
{
    auto roots = parse(script, variables, error);
    if (!roots || !apply(data, *roots, mode, error)) return E_FAIL;
    return S_OK;
}

HRESULT runRegistryScript(std::string_view script, const RegistrarVariables& variables, RegistrarMode mode,
                          std::string* error)
{
    // Parsing comes before the update, so a bad script never reaches the store.
    auto roots = parse(script, variables, error);
    if (!roots) return E_FAIL;
    // applied starts true so that, should update not run the callback, the answer rests on written
    // alone. A false apply gives E_FAIL whatever written says.
    bool applied = true;
    bool written = registry::update(
        [&](RegistryData& data) {
            applied = apply(data, *roots, mode, error);
            return applied;
        },
        error);
    if (!applied) return E_FAIL;
    // A script that applied but was not written, as over a store file that does not parse, gives
    // REGDB_E_WRITEREGDB.
    return written ? S_OK : REGDB_E_WRITEREGDB;
}

}  // namespace platform::com
