// The registry store's text: parsed, walked, edited, and written back; what it writes must read
// back to the same text. Input: the store's text (up to 64 KB, so that costs that grow with the
// size show).
#include <cstdlib>
#include <string>

#include <platform/registry.h>

using platform::Hive;
using platform::RegistryData;

namespace {

constexpr size_t MaxVisitedKeys = 64;

void roundTrip(const RegistryData& data)
{
    const std::string text = data.serialize();
    const std::optional<RegistryData> again = RegistryData::parse(text);
    if (!again || again->serialize() != text) std::abort();
}

// Every key reached from the hive's root, breadth first, at most MaxVisitedKeys.
std::vector<std::string> keysOf(const RegistryData& data, Hive hive)
{
    std::vector<std::string> keys{""};
    for (size_t i = 0; i < keys.size() && keys.size() < MaxVisitedKeys; ++i)
        for (const std::string& sub : data.subkeys(hive, keys[i])) {
            if (keys.size() == MaxVisitedKeys) break;
            keys.push_back(keys[i].empty() ? sub : keys[i] + "\\" + sub);
        }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<RegistryData> store = RegistryData::parse(text);
    if (!store) return 0;
    roundTrip(*store);

    // Edits named by the input's own last bytes, on every key it holds.
    const std::string name = text.substr(text.size() - std::min<size_t>(text.size(), 8));
    for (Hive hive : {Hive::LocalMachine, Hive::ClassesRoot, Hive::CurrentUser}) {
        const std::vector<std::string> keys = keysOf(*store, hive);
        for (const std::string& key : keys) {
            store->hasValues(hive, key);
            store->value(hive, key, name);
            store->setValue(hive, key, name, platform::RegistryValue::string(name));
            store->setValue(hive, key, "", platform::RegistryValue::number(static_cast<uint32_t>(size)));
            store->createKey(hive, key.empty() ? name : key + "\\" + name);
            store->deleteValue(hive, key, "");
        }
        if (keys.size() > 1) store->deleteTree(hive, keys.back());
    }
    roundTrip(*store);
    return 0;
}
