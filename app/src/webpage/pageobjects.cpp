/*
 * Keeps the page's automation objects and runs their methods. create checks the ProgID and the
 * object limit, builds the object through the Creator, and keeps its IDispatch only after
 * IObjectSafety accepts untrusted callers. It stores the object under a handle that only grows.
 * call finds the object by handle, checks the method name and the arguments, looks up the DISPID
 * by name, and calls Invoke with the arguments converted to VARIANTs in reverse order. It then
 * turns the result back into a ScriptValue. Both need the OLE thread, and both report failure as
 * text rather than by throwing.
 */
#include "pageobjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include <platform/codepage.h>
#include <platform/com/activation.h>
#include <platform/com/apartment.h>

namespace webpage {

using namespace platform::com;

namespace {

std::string hex(HRESULT hr)
{
    char text[16];
    // The bit pattern as eight upper-case hex digits, e.g. -1 prints "0xFFFFFFFF"; the 11
    // characters with their terminator fit in the buffer.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(hr));
    return text;
}

std::string quoted(std::u16string_view text) { return "\"" + platform::utf16ToUtf8(text) + "\""; }

// JavaScript numbers are doubles: whole numbers that fit become VT_I4, every other number
// (fractions, huge, NaN, infinities) VT_R8; null and undefined become VT_EMPTY.
VARIANT toVariant(const ScriptValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) return makeBool(*flag);
    if (const double* number = std::get_if<double>(&value)) {
        // 3.0 becomes VT_I4 3, but 3e9 is whole and above INT32_MAX, so it stays VT_R8.
        const bool whole = std::trunc(*number) == *number && *number >= std::numeric_limits<int32_t>::min() &&
                           *number <= std::numeric_limits<int32_t>::max();
        return whole ? makeI4(static_cast<int32_t>(*number)) : makeR8(*number);
    }
    // A null BSTR from the allocation is caught by call, which checks every converted text.
    if (const std::u16string* text = std::get_if<std::u16string>(&value)) return makeBstr(sysAllocString(*text));
    return VARIANT{};
}

// An object handed back (VT_DISPATCH) is not passed to the page: it becomes nothing.
ScriptValue fromVariant(const VARIANT& value)
{
    // Any type not listed (VT_DISPATCH, VT_I8, VT_UI4 and so on) becomes nothing, which the page
    // sees as null.
    switch (value.vt) {
    case VT_I2: return static_cast<double>(value.iVal);
    case VT_I4: return static_cast<double>(value.lVal);
    case VT_R8: return value.dblVal;
    // Any nonzero VARIANT_BOOL counts as true.
    case VT_BOOL: return value.boolVal != VARIANT_FALSE;
    case VT_BSTR: return std::u16string(bstrView(value.bstrVal));
    default: return std::monostate{};
    }
}

// Only ASCII units pass, so the narrowing copy in create keeps every unit unchanged.
bool progIdUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_';
}

}  // namespace

HRESULT PageObjects::createRegistered(std::string_view progId, void** object)
{
    return createInstance(progId, nullptr, IID_IUnknown, object);
}

PageObjects::Created PageObjects::create(std::u16string_view progId)
{
    // Only the first 40 units are quoted, so an overlong name still shows that it is too long
    // without being copied whole into the message.
    const std::string name = "ActiveXObject(" + quoted(progId.substr(0, MaxProgIdLength + 1)) + ")";
    if (!onOleThread()) return {0, name + ": not on the thread of the page's objects"};
    if (progId.empty() || progId.size() > MaxProgIdLength ||
        !std::all_of(progId.begin(), progId.end(), progIdUnit))
        return {0, name + ": not a class name (1 to 39 letters, digits, dots and underscores)"};
    // The limit counts the objects held now; releaseAll empties the map but does not reset
    // lastHandle_.
    if (objects_.size() >= MaxObjects) return {0, name + ": the page holds too many objects"};

    ComPtr<IUnknown> object;
    HRESULT hr = create_(std::string(progId.begin(), progId.end()), object.out());
    // A success code with a null object also counts as failure, and the message then shows that
    // success code.
    if (failed(hr) || !object) return {0, name + ": the class could not be created (" + hex(hr) + ")"};

    // The page is an untrusted caller: only an object that agrees to serve one is kept.
    ComPtr<IObjectSafety> safety;
    // The result of QueryInterface is not looked at; only a null safety pointer decides the
    // refusal.
    object->QueryInterface(IID_IObjectSafety, safety.out());
    if (!safety) return {0, name + ": refused, the object is not marked safe for scripting"};
    // Both the option mask and the options to enable are set to untrusted caller, for the
    // IDispatch interface only.
    hr = safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                           INTERFACESAFE_FOR_UNTRUSTED_CALLER);
    if (failed(hr)) return {0, name + ": refused, the object does not accept untrusted callers (" + hex(hr) + ")"};
    ComPtr<IDispatch> dispatch;
    object->QueryInterface(IID_IDispatch, dispatch.out());
    if (!dispatch) return {0, name + ": refused, the object has no IDispatch"};

    // Pre-increment makes the first handle 1, so 0 never names an object; a handle is never
    // reused, and handles stay exact as doubles up to 2^53.
    const uint64_t handle = ++lastHandle_;
    objects_.emplace(handle, std::move(dispatch));
    return {static_cast<double>(handle), {}};
}

PageObjects::Answer PageObjects::call(double handle, std::u16string_view method, std::span<const ScriptValue> args)
{
    const std::string name = quoted(method.substr(0, MaxMethodNameLength + 1));
    if (!onOleThread()) return {{}, "ActiveXObject: " + name + " not called off the thread of the page's objects"};
    // Only a whole number from 1 to lastHandle_ is cast, so 0, -1, 2.5 or NaN fall to end() and
    // get the "refused or is gone" message, as does a handle released since.
    const auto found = handle >= 1 && handle <= static_cast<double>(lastHandle_) && std::trunc(handle) == handle
                           ? objects_.find(static_cast<uint64_t>(handle))
                           : objects_.end();
    if (found == objects_.end())
        return {{}, "ActiveXObject: " + name + " called on an object that was refused or is gone"};
    // An embedded NUL is refused because the name is handed on as a C string and would be cut
    // there.
    if (method.empty() || method.size() > MaxMethodNameLength || method.find(u'\0') != method.npos)
        return {{}, "ActiveXObject: not a method name (1 to 64 units): " + name};
    if (args.size() > MaxArguments) return {{}, "ActiveXObject: " + name + " takes at most 16 arguments here"};
    for (const ScriptValue& arg : args)
        if (const auto* text = std::get_if<std::u16string>(&arg); text && text->size() > MaxTextLength)
            return {{}, "ActiveXObject: a text argument of " + name + " is longer than 4096 units"};

    // The object has no type information: its method is looked up by name at every call.
    IDispatch* object = found->second.get();
    const std::u16string methodName(method);
    // The copy supplies the null-terminated buffer that GetIDsOfNames needs.
    const char16_t* names[] = {methodName.c_str()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (failed(hr)) return {{}, "ActiveXObject: the object has no method " + name + " (" + hex(hr) + ")"};

    // Invoke takes the arguments last first.
    std::vector<ScopedVariant> owned;
    owned.reserve(args.size());
    // With arguments [a, b, c], rgvarg becomes [c, b, a].
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        owned.emplace_back(toVariant(*arg));
        if (owned.back()->vt == VT_BSTR && !owned.back()->bstrVal)
            return {{}, "ActiveXObject: out of memory for the arguments of " + name};
    }
    std::vector<VARIANT> rgvarg;
    for (const ScopedVariant& v : owned) rgvarg.push_back(v.get());
    // The call has no named arguments, only positional ones. owned stays in scope until after
    // Invoke, so the converted values live through the call.
    DISPPARAMS params{rgvarg.data(), nullptr, static_cast<uint32_t>(rgvarg.size()), 0};
    ScopedVariant result;
    uint32_t argErr = 0;
    hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result.get(), nullptr, &argErr);
    if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) {
        // argErr indexes the reversed array, so with 3 arguments argErr 0 means argument 3. An
        // argErr that is out of range is reported as position 0.
        const uint32_t position = argErr < args.size() ? static_cast<uint32_t>(args.size()) - argErr : 0;
        return {{}, "ActiveXObject: argument " + std::to_string(position) + " of " + name + " does not convert (" +
                        hex(hr) + ")"};
    }
    if (failed(hr)) return {{}, "ActiveXObject: " + name + " failed (" + hex(hr) + ")"};
    return {fromVariant(result.get()), {}};
}

}  // namespace webpage
