#pragma once
// The automation objects that the result page's script creates with `new ActiveXObject(progId)`:
// created by ProgID through the COM layer, kept only when they accept untrusted callers on
// IDispatch, called by method name, and all released when the page is rewritten. Everything
// that arrives here comes from the page and is held to the bounds below.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <platform/com/interfaces.h>

namespace webpage {

// A value of the page's script: nothing (null, undefined), a boolean, a number, a text.
using ScriptValue = std::variant<std::monostate, bool, double, std::u16string>;

class PageObjects {
public:
    static constexpr size_t MaxProgIdLength = 39;
    static constexpr size_t MaxMethodNameLength = 64;
    static constexpr size_t MaxArguments = 16;
    static constexpr size_t MaxTextLength = 4096;
    // Every click on a sound icon creates an object, and all live until the next query.
    static constexpr size_t MaxObjects = 4096;

    // Creates the class that progId names and answers its IUnknown in object.
    using Creator = std::function<platform::com::HRESULT(std::string_view progId, void** object)>;
    // The registered class, through the COM layer.
    static platform::com::HRESULT createRegistered(std::string_view progId, void** object);

    explicit PageObjects(Creator create = createRegistered) : create_(std::move(create)) {}
    ~PageObjects() = default;
    PageObjects(const PageObjects&) = delete;
    PageObjects& operator=(const PageObjects&) = delete;

    // The handle (above 0, never used twice) of a new object, or why there is none.
    struct Created {
        double handle = 0;
        std::string error;
    };
    Created create(std::u16string_view progId);

    // The method's answer, or why the call failed.
    struct Answer {
        ScriptValue value;
        std::string error;
    };
    Answer call(double handle, std::u16string_view method, std::span<const ScriptValue> args);

    // Releases every object the page created.
    void releaseAll() { objects_.clear(); }
    size_t count() const { return objects_.size(); }

private:
    Creator create_;
    std::map<uint64_t, platform::com::ComPtr<platform::com::IDispatch>> objects_;
    uint64_t lastHandle_ = 0;
};

}  // namespace webpage
