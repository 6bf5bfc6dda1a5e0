#pragma once
// The building blocks of an in-process server: the module's lock count, the root of an object
// (reference count, aggregation, the module lock it holds) and a class factory.
#include <atomic>
#include <new>

#include "interfaces.h"

namespace platform::com {

// Live objects and server locks of one module; the module may be unloaded only at 0.
class LockCount {
public:
    void lock() { ++count_; }
    void unlock() { --count_; }
    long count() const { return count_; }
    // The answer of DllCanUnloadNow.
    HRESULT canUnloadNow() const { return count_ == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> count_{0};
};

// The root of an object that implements Interfaces. The object's life is governed by one
// controlling IUnknown: its own inner one when it stands alone, the outer object's when it is
// aggregated; every interface delegates QueryInterface, AddRef and Release to it. The inner
// IUnknown answers IUnknown itself and, through findInterface, the object's interfaces.
template <class... Interfaces>
class ObjectRoot : public Interfaces... {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override { return controlling_->QueryInterface(iid, out); }
    uint32_t AddRef() override { return controlling_->AddRef(); }
    uint32_t Release() override { return controlling_->Release(); }

    ObjectRoot(const ObjectRoot&) = delete;
    ObjectRoot& operator=(const ObjectRoot&) = delete;

    // Creates an Object (constructed from outer and locks) for a class factory. Aggregated
    // (outer set), the caller may ask only for IUnknown and receives the inner IUnknown.
    template <class Object>
    static HRESULT create(IUnknown* outer, const GUID& iid, void** out, LockCount& locks)
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        ObjectRoot* object = new (std::nothrow) Object(outer, locks);
        if (!object) return E_OUTOFMEMORY;
        IUnknown& inner = object->inner_;
        inner.AddRef();
        HRESULT hr = inner.QueryInterface(iid, out);
        inner.Release();
        return hr;
    }

protected:
    ObjectRoot(IUnknown* outer, LockCount& locks)
        : inner_(*this), controlling_(outer ? outer : &inner_), locks_(locks)
    {
        locks_.lock();
    }
    virtual ~ObjectRoot() { locks_.unlock(); }

    // The object's interface for iid (IUnknown aside), or null when it has none.
    virtual void* findInterface(const GUID& iid) = 0;

private:
    class Inner final : public IUnknown {
    public:
        explicit Inner(ObjectRoot& object) : object_(object) {}
        HRESULT QueryInterface(const GUID& iid, void** out) override
        {
            if (!out) return E_POINTER;
            *out = iid == IID_IUnknown ? static_cast<IUnknown*>(this) : object_.findInterface(iid);
            if (!*out) return E_NOINTERFACE;
            if (iid == IID_IUnknown)
                AddRef();
            else
                object_.AddRef();
            return S_OK;
        }
        uint32_t AddRef() override { return ++references_; }
        uint32_t Release() override
        {
            uint32_t left = --references_;
            if (left == 0) delete &object_;
            return left;
        }

    private:
        ObjectRoot& object_;
        std::atomic<uint32_t> references_{0};
    };

    Inner inner_;
    IUnknown* controlling_;
    LockCount& locks_;
};

// IObjectSafety with the Supported options: an interface that the object answers may have any of
// them enabled; the object starts with none. Behaviour does not depend on them: they record what
// the object's host asked for.
template <uint32_t Supported>
class ObjectSafetyImpl : public IObjectSafety {
public:
    HRESULT GetInterfaceSafetyOptions(const GUID& iid, uint32_t* supported, uint32_t* enabled) override
    {
        if (!supported || !enabled) return E_POINTER;
        HRESULT hr = answers(iid);
        if (failed(hr)) {
            *supported = 0;
            *enabled = 0;
            return hr;
        }
        *supported = Supported;
        *enabled = enabled_;
        return S_OK;
    }
    HRESULT SetInterfaceSafetyOptions(const GUID& iid, uint32_t mask, uint32_t enabled) override
    {
        HRESULT hr = answers(iid);
        if (failed(hr)) return hr;
        if (mask & ~Supported) return E_FAIL;
        enabled_ = (enabled_ & ~mask) | (enabled & mask);
        return S_OK;
    }

protected:
    ~ObjectSafetyImpl() = default;

private:
    HRESULT answers(const GUID& iid)
    {
        void* found = nullptr;
        HRESULT hr = QueryInterface(iid, &found);
        if (succeeded(hr) && found) static_cast<IUnknown*>(found)->Release();
        return hr;
    }

    uint32_t enabled_ = 0;
};

// The class object of one class. It lives as long as its module; a reference held on it counts
// as a lock of the module, as does LockServer.
class ClassFactory final : public IClassFactory {
public:
    using Creator = HRESULT (*)(IUnknown* outer, const GUID& iid, void** out);

    ClassFactory(const GUID& clsid, Creator create, LockCount& locks) : clsid_(clsid), create_(create), locks_(locks) {}

    // The answer of DllGetClassObject for a module that serves this one class.
    HRESULT getClassObject(const GUID* clsid, const GUID* iid, void** out)
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!clsid || !iid) return E_INVALIDARG;
        if (*clsid != clsid_) return CLASS_E_CLASSNOTAVAILABLE;
        return QueryInterface(*iid, out);
    }

    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override
    {
        locks_.lock();
        return 2;
    }
    uint32_t Release() override
    {
        locks_.unlock();
        return 1;
    }
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override { return create_(outer, iid, out); }
    HRESULT LockServer(int32_t lock) override
    {
        if (lock)
            locks_.lock();
        else
            locks_.unlock();
        return S_OK;
    }

private:
    GUID clsid_;
    Creator create_;
    LockCount& locks_;
};

}  // namespace platform::com
