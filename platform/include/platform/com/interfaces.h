#pragma once
// The COM interfaces that our servers and their callers share. Each is an abstract class with
// the COM method order, so an interface pointer is a pointer to its table of methods.
// Interfaces are never deleted through: an object ends in its own Release.
#include <cstdint>

#include "guid.h"
#include "hresult.h"
#include "variant.h"

namespace platform::com {

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    // outer: the controlling IUnknown of an aggregate, which can ask only for IUnknown.
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
    virtual HRESULT LockServer(int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};

using DISPID = int32_t;
inline constexpr DISPID DISPID_UNKNOWN = -1;

inline constexpr uint16_t DISPATCH_METHOD = 0x1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 0x2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 0x4;
inline constexpr uint16_t DISPATCH_PROPERTYPUTREF = 0x8;

// The arguments of an Invoke, the last argument first.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    uint32_t cArgs = 0;
    uint32_t cNamedArgs = 0;
};

// Never filled by our objects: callers pass null.
struct EXCEPINFO;
// Our objects describe themselves through their type library's data, not through type info
// objects: GetTypeInfoCount answers 0.
class ITypeInfo;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, uint32_t lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(const GUID& iid, const char16_t* const* names, uint32_t count, uint32_t lcid,
                                  DISPID* ids) = 0;
    // argErr receives the index (in params->rgvarg) of an argument that could not be converted.
    virtual HRESULT Invoke(DISPID id, const GUID& iid, uint32_t lcid, uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, uint32_t* argErr) = 0;

protected:
    ~IDispatch() = default;
};

inline constexpr uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
inline constexpr uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

class IObjectSafety : public IUnknown {
public:
    virtual HRESULT GetInterfaceSafetyOptions(const GUID& iid, uint32_t* supported, uint32_t* enabled) = 0;
    virtual HRESULT SetInterfaceSafetyOptions(const GUID& iid, uint32_t mask, uint32_t enabled) = 0;

protected:
    ~IObjectSafety() = default;
};

inline constexpr GUID IID_IUnknown = guidOf("{00000000-0000-0000-C000-000000000046}");
inline constexpr GUID IID_IClassFactory = guidOf("{00000001-0000-0000-C000-000000000046}");
inline constexpr GUID IID_IDispatch = guidOf("{00020400-0000-0000-C000-000000000046}");
inline constexpr GUID IID_IObjectSafety = guidOf("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");

// Owns one reference on an interface pointer.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out argument: releases what it holds; the pointer arrives at the end of the full
    // expression (so test it in the next statement).
    class OutSlot {
    public:
        explicit OutSlot(ComPtr& owner) : owner_(owner) {}
        ~OutSlot() { owner_.p_ = static_cast<T*>(raw_); }
        OutSlot(const OutSlot&) = delete;
        OutSlot& operator=(const OutSlot&) = delete;
        operator void**() { return &raw_; }

    private:
        ComPtr& owner_;
        void* raw_ = nullptr;
    };
    OutSlot out()
    {
        reset();
        return OutSlot(*this);
    }
    void reset()
    {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

}  // namespace platform::com
