/*
 * Serves TGetWord through a hand-built IDispatch. A constant table gives each dispatch id its name
 * and parameter types. Invoke checks the caller's arguments against that table, converts the
 * by-value ones and calls the control. Windows cross the interface as small integer handles that
 * windowHandle gives out and windowFromHandle resolves, both through one table for the whole
 * process.
 */
#include "getworddispatch.h"

#include <QHash>
#include <QPointer>

#include <array>

#include "getword.h"

using namespace platform::com;

namespace getword {

namespace {

constexpr std::array<ParamDesc, 1> WindowParams{{{"hWnd", VT_I4}}};
constexpr std::array<ParamDesc, 1> DelayParams{{{"nDelay", VT_I4}}};
constexpr std::array<ParamDesc, 1> EnableParams{{{"bEnable", VT_I2}}};
constexpr std::array<ParamDesc, 4> GetStringParams{
    {{"x", VT_I4}, {"y", VT_I4}, {"bstrString", VT_BSTR | VT_BYREF}, {"nPos", VT_I4 | VT_BYREF}}};
constexpr std::array<ParamDesc, 1> FreeStringParams{{{"bstrString", VT_BSTR | VT_BYREF}}};

// methodOf looks up dispatch ids by walking these five entries.
constexpr std::array<MethodDesc, 5> Methods{{
    {TGetWord::DispIdSetNofityWnd, "SetNofityWnd", "Window that receives the capture message", WindowParams},
    {TGetWord::DispIdSetDelay, "SetDelay", "Rest time of the pointer before a capture, in ms", DelayParams},
    {TGetWord::DispIdEnableCursorCapture, "EnableCursorCapture", "Starts or stops the capture messages", EnableParams},
    {TGetWord::DispIdGetString, "GetString", "Text at a screen point and the index of its character there",
     GetStringParams},
    {TGetWord::DispIdFreeString, "FreeString", "Releases a text from GetString", FreeStringParams},
}};

constexpr InterfaceDesc Interface{DIID_DGetWord, "_DGetWord", "Dispatch interface for GetWord Control", false, true,
                                  Methods};

const MethodDesc* methodOf(DISPID id)
{
    for (const MethodDesc& method : Methods)
        if (method.id == id) return &method;
    return nullptr;
}

// Maps both ways between handles and widgets. A destroyed widget's QPointer reads null, so its old
// handle resolves to no window. next starts at 1, leaving 0 for no window.
struct HandleTable {
    QHash<int32_t, QPointer<QWidget>> windows;
    QHash<QWidget*, int32_t> handles;
    int32_t next = 1;
};

HandleTable& handleTable()
{
    static HandleTable table;
    return table;
}

}  // namespace

int32_t windowHandle(QWidget* window)
{
    if (!window) return 0;
    HandleTable& table = handleTable();
    auto known = table.handles.constFind(window);
    // A known handle is reused only while its entry still holds this very widget. A new widget at
    // a freed widget's address finds a null QPointer there and gets a fresh handle.
    if (known != table.handles.constEnd() && table.windows.value(*known) == window) return *known;
    const int32_t handle = table.next++;
    table.handles.insert(window, handle);
    table.windows.insert(handle, window);
    return handle;
}

// An unknown handle, 0 included, yields an empty QPointer and so a null window.
QWidget* windowFromHandle(int32_t handle) { return handleTable().windows.value(handle).data(); }

HRESULT GetWordDispatch::QueryInterface(const GUID& iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // All three interface ids answer with the same object, with one AddRef per success.
    if (!(iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DGetWord)) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

HRESULT GetWordDispatch::GetTypeInfoCount(uint32_t* count)
{
    // No type information is offered: callers bind by name through GetIDsOfNames, and GetTypeInfo
    // refuses every index.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT GetWordDispatch::GetTypeInfo(uint32_t, uint32_t, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT GetWordDispatch::GetIDsOfNames(const GUID& iid, const char16_t* const* names, uint32_t count, uint32_t,
                                       DISPID* ids)
{
    if (!(iid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return dispatchIdsOfNames(Interface, names, count, ids);
}

HRESULT GetWordDispatch::Invoke(DISPID id, const GUID& iid, uint32_t, uint16_t flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO*, uint32_t* argErr)
{
    if (!(iid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    const MethodDesc* method = methodOf(id);
    if (!method || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    const uint32_t count = params ? params->cArgs : 0;
    if (params && params->cNamedArgs) return DISP_E_NONAMEDARGS;
    if (count != method->params.size()) return DISP_E_BADPARAMCOUNT;
    if (count && !params->rgvarg) return E_INVALIDARG;

    // Arguments arrive last first: declaration index i lies at rgvarg[count - 1 - i].
    auto slot = [&](uint32_t i) -> VARIANT& { return params->rgvarg[count - 1 - i]; };
    auto reject = [&](uint32_t i, HRESULT hr) {
        if (argErr) *argErr = count - 1 - i;
        return hr;
    };
    // Only declaration indexes 0 and 1 are ever by value: GetString's x and y, or the single
    // argument of the other methods. By-reference arguments are used in place through slot.
    ScopedVariant values[2];
    for (uint32_t i = 0; i < count; ++i) {
        const VARTYPE type = method->params[i].type;
        if (type & VT_BYREF) {
            // The control writes through a by-reference argument, so its type must match exactly
            // and its pointer must not be null.
            if (slot(i).vt != type || !slot(i).bits) return reject(i, DISP_E_TYPEMISMATCH);
        } else if (i < 2) {
            const HRESULT hr = changeType(values[i].get(), slot(i), type);
            if (failed(hr)) return reject(i, hr);
        }
    }
    // Cleared first, so methods with no answer leave the result empty.
    if (result) variantClear(*result);

    switch (id) {
    case TGetWord::DispIdSetNofityWnd:
        control_.SetNofityWnd(windowFromHandle(values[0]->lVal));
        return S_OK;
    case TGetWord::DispIdSetDelay:
        control_.SetDelay(values[0]->lVal);
        return S_OK;
    case TGetWord::DispIdEnableCursorCapture: {
        const int16_t answer = control_.EnableCursorCapture(values[0]->iVal);
        if (result) *result = makeI2(answer);
        return S_OK;
    }
    case TGetWord::DispIdGetString: {
        // Example: for GetString(x, y, &s, &p), rgvarg holds p, s, y, x, so slot(2) is rgvarg[1],
        // the string.
        const int16_t answer = control_.GetString(values[0]->lVal, values[1]->lVal, slot(2).pbstrVal, slot(3).plVal);
        if (result) *result = makeI2(answer);
        return S_OK;
    }
    case TGetWord::DispIdFreeString: {
        const int16_t answer = control_.FreeString(slot(0).pbstrVal);
        if (result) *result = makeI2(answer);
        return S_OK;
    }
    }
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace getword
