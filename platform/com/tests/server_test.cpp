// An in-process server end to end: registering it, creating its class by ProgID and CLSID,
// calling it through its interface and through IDispatch, aggregation and the lock count.
// Each scenario runs in a child process with a store of its own, as a loaded module and its
// lock count live as long as the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <platform/com.h>
#include <platform/loader.h>
#include <platform/registry.h>
#include <testsupport.h>

#include "test_server.h"

using namespace platform;
using namespace comtest;

namespace {

// Every registry check reads the classes root; EchoKey is the class key that the server's script
// writes, spelled with the same CLSID as CLSID_Echo.
constexpr Hive CR = Hive::ClassesRoot;
const std::string EchoKey = "CLSID\\{4894C9CE-D183-4FC3-870A-66D20AA32F09}";

// Each scenario runs in a child with ZUV_REGISTRY pointing at a file in a new temporary folder, so
// no scenario sees another's registrations, loaded module or lock count.
void inChildWithOwnStore(const std::function<void()>& body)
{
    testsupport::TempDir folder;
    std::string store = folder.file("registry.reg");
    auto result = testsupport::runInChild([&] {
        // This is set inside the child, before body runs, so the parent's environment is
        // unchanged.
        setenv("ZUV_REGISTRY", store.c_str(), 1);
        body();
        // The child's exit code carries whether any expectation in body failed; the parent sees
        // only that code, and prints the child's output when it is not 0.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Server keeps the module's exports together with the handle they came from, which moduleFileName
// needs.
struct Server : ServerExports {
    ModuleHandle module = nullptr;
};

// EXPECT rather than ASSERT is used because ASSERT cannot return a value; a failed load is
// recorded and a partial Server still comes back.
Server loadServer()
{
    Server server;
    std::string error;
    server.module = loadLibrary("ComTestServer.dll", &error);
    EXPECT_NE(server.module, nullptr) << error;
    // Assigning through the base reference replaces only the exported entry points and leaves
    // module as loaded.
    static_cast<ServerExports&>(server) = serverExports(server.module);
    EXPECT_TRUE(server.complete());
    return server;
}

Server registeredServer()
{
    Server server = loadServer();
    EXPECT_EQ(server.registerServer(), S_OK);
    return server;
}

// On failure the expectation is recorded and DISPID_UNKNOWN is returned, so the caller's
// comparison fails too.
DISPID idOf(IDispatch* object, const char16_t* name)
{
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    return id;
}

TEST(ComServer, RegisterWritesTheClassWithTheModulesPath)
{
    inChildWithOwnStore([] {
        Server server = registeredServer();
        std::string modulePath = moduleFileName(server.module);
        // Module paths are expected in drive-letter form on the Z: drive, and the same string is
        // what registration writes.
        EXPECT_EQ(modulePath.substr(0, 2), "Z:");
        EXPECT_EQ(*registry::queryString(CR, EchoKey + "\\InprocServer32", "", 4096), modulePath);
        EXPECT_EQ(*registry::queryString(CR, "TypeLib\\{7C54520C-29D3-4052-B054-1C5517DA2F3D}\\1.0\\0\\win32", "", 4096),
                  modulePath);
        EXPECT_EQ(*registry::queryString(CR, "Interface\\{BD3CB757-7784-4EDC-A55C-632299379FF5}", "", 100), "IEcho");

        EXPECT_EQ(server.unregisterServer(), S_OK);
        EXPECT_FALSE(registry::keyExists(CR, EchoKey));
        EXPECT_FALSE(registry::keyExists(CR, "ComTest.Echo.1"));
        EXPECT_FALSE(registry::keyExists(CR, "TypeLib\\{7C54520C-29D3-4052-B054-1C5517DA2F3D}"));
        EXPECT_FALSE(registry::keyExists(CR, "Interface\\{BD3CB757-7784-4EDC-A55C-632299379FF5}"));
        // Unregistering removes the class, both ProgIDs, the type library and the interface, yet
        // the shared CLSID parent stays.
        EXPECT_TRUE(registry::keyExists(CR, "CLSID"));
    });
}

TEST(ComServer, CreatesByProgIdCurrentVersionAndClsid)
{
    inChildWithOwnStore([] {
        registeredServer();
        GUID clsid;
        ASSERT_EQ(clsidFromProgId("ComTest.Echo.1", clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_Echo);
        // The version-independent ProgID has only CurVer.
        ASSERT_EQ(clsidFromProgId("comtest.echo", clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_Echo);

        for (const char* progId : {"ComTest.Echo.1", "ComTest.Echo"}) {
            ComPtr<IDispatch> object;
            ASSERT_EQ(createInstance(std::string_view(progId), nullptr, IID_IDispatch, object.out()), S_OK) << progId;
            ASSERT_TRUE(object);
            // The lower-case name still maps to DISPID 1, so name lookup also ignores case.
            EXPECT_EQ(idOf(object.get(), u"echo"), 1);
        }
        ComPtr<IEcho> echo;
        ASSERT_EQ(createInstance(CLSID_Echo, nullptr, IID_IEcho, echo.out()), S_OK);
        ComPtr<IObjectSafety> safety;
        // A refused interface leaves the out pointer empty, as EXPECT_FALSE then checks.
        EXPECT_EQ(echo->QueryInterface(IID_IObjectSafety, safety.out()), E_NOINTERFACE);
        EXPECT_FALSE(safety);
    });
}

TEST(ComServer, InterfaceAndDispatchReachTheSameObject)
{
    inChildWithOwnStore([] {
        registeredServer();
        ComPtr<IEcho> echo;
        ASSERT_EQ(createInstance("ComTest.Echo", nullptr, IID_IEcho, echo.out()), S_OK);
        int32_t total = 0;
        ASSERT_EQ(echo->Add(2, &total), S_OK);
        // A new object's total starts at 0, so adding 2 answers 2.
        EXPECT_EQ(total, 2);

        // Late-bound, with references for the results: the way a control is called.
        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(echo->QueryInterface(IID_IDispatch, dispatch.out()), S_OK);
        total = -1;
        // DISPPARAMS holds arguments last first: addArgs[0] is the by-reference total and
        // addArgs[1] is the value, given as the string "3" that is converted to 3, giving 2 + 3 =
        // 5.
        VARIANT addArgs[] = {makeI4Ref(&total), makeBstr(sysAllocString(u"3"))};
        DISPPARAMS addParams{addArgs, nullptr, 2, 0};
        ScopedVariant result;
        ASSERT_EQ(dispatch->Invoke(idOf(dispatch.get(), u"Add"), IID_NULL, 0, DISPATCH_METHOD, &addParams,
                                   &result.get(), nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(total, 5);
        // Add has no return value, so the result stays VT_EMPTY.
        EXPECT_EQ(result->vt, VT_EMPTY);
        // The BSTR argument is the caller's to free; the reference slot is not.
        variantClear(addArgs[1]);

        Bstr copy(u"old");
        VARIANT echoArgs[] = {makeBstrRef(copy.out()), makeBstr(sysAllocString(u"漢字"))};
        *echoArgs[0].pbstrVal = sysAllocString(u"old");
        DISPPARAMS echoParams{echoArgs, nullptr, 2, 0};
        ASSERT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &echoParams, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(copy.view(), u"漢字");
        variantClear(echoArgs[1]);

        uint32_t argErr = 99;
        VARIANT badArgs[] = {makeI4Ref(&total), makeBstr(sysAllocString(u"three"))};
        DISPPARAMS badParams{badArgs, nullptr, 2, 0};
        // "three" cannot become a number, so the call fails before Add runs: argErr, preset to 99
        // to prove it is written, names index 1 in badArgs, and total stays 5.
        EXPECT_EQ(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &badParams, nullptr, nullptr, &argErr),
                  DISP_E_TYPEMISMATCH);
        EXPECT_EQ(argErr, 1u);
        EXPECT_EQ(total, 5);
        variantClear(badArgs[1]);

        uint32_t count = 9;
        EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
        // No type information is offered even though the type library is registered; count is
        // preset to 9 to prove it is written.
        EXPECT_EQ(count, 0u);
    });
}

TEST(ComServer, CreationFailuresSayWhy)
{
    inChildWithOwnStore([] {
        registeredServer();
        // out starts non-null to show that a failed creation clears it.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(createInstance("ComTest.Missing", nullptr, IID_IUnknown, &out), CO_E_CLASSSTRING);
        EXPECT_EQ(out, nullptr);
        // Refused forms: empty, a key path, a parent path, a trailing blank and a name 40
        // characters long.
        for (const char* malformed : {"", "CLSID\\{4894C9CE-D183-4FC3-870A-66D20AA32F09}", "..\\ComTest.Echo",
                                      "ComTest.Echo ", "A234567890123456789012345678901234567890"}) {
            GUID clsid;
            EXPECT_EQ(clsidFromProgId(malformed, clsid), CO_E_CLASSSTRING) << malformed;
        }
        // The values a ProgID leads to are checked too: a CurVer that is not a ProgID and a CLSID
        // that is not a GUID both fail.
        registry::setString(CR, "Broken.Curver\\CurVer", "", "..\\ComTest.Echo.1");
        GUID clsid;
        EXPECT_EQ(clsidFromProgId("Broken.Curver", clsid), CO_E_CLASSSTRING);
        registry::setString(CR, "Broken.Clsid\\CLSID", "", "{not a guid}");
        EXPECT_EQ(clsidFromProgId("Broken.Clsid", clsid), CO_E_CLASSSTRING);

        const GUID unknown = guidOf("{00000000-1111-2222-3333-444444444444}");
        EXPECT_EQ(createInstance(unknown, nullptr, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
        const std::string unknownKey = "CLSID\\" + com::formatGuid(unknown) + "\\InprocServer32";
        registry::setString(CR, unknownKey, "", "Z:\\nowhere\\libNothing.so");
        // A registered path to a missing module differs from an unregistered class; an overlong
        // path is treated as not registered.
        EXPECT_EQ(createInstance(unknown, nullptr, IID_IUnknown, &out), CO_E_DLLNOTFOUND);
        registry::setString(CR, unknownKey, "", std::string(1024, 'x'));
        EXPECT_EQ(createInstance(unknown, nullptr, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
        // A module that is no server.
        registry::setString(CR, unknownKey, "", moduleFileName(loadLibrary("zuvplatform.dll")));
        EXPECT_EQ(createInstance(unknown, nullptr, IID_IUnknown, &out), CO_E_ERRORINDLL);
        // A server that does not serve the class.
        registry::setString(CR, unknownKey, "", *registry::queryString(CR, EchoKey + "\\InprocServer32", "", 4096));
        // The real server loads, but its factory serves only CLSID_Echo.
        EXPECT_EQ(createInstance(unknown, nullptr, IID_IUnknown, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(createInstance(CLSID_Echo, nullptr, IID_IObjectSafety, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(createInstance(CLSID_Echo, nullptr, IID_IUnknown, nullptr), E_POINTER);
    });
}

// An outer object that aggregates another and counts its own references.
class Outer final : public IUnknown {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        if (iid == IID_IUnknown) {
            *out = this;
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    uint32_t references = 1;
    IUnknown* inner = nullptr;
};

// Aggregation is allowed only when IUnknown is asked for. The inner's own IUnknown does not count
// on the outer, yet its other interfaces and their references delegate to the outer, so releasing
// them never frees the inner.
TEST(ComServer, AggregatedObjectDelegatesToItsOuterObject)
{
    inChildWithOwnStore([] {
        Server server = registeredServer();
        Outer outer;
        void* out = nullptr;
        EXPECT_EQ(createInstance(CLSID_Echo, &outer, IID_IEcho, &out), CLASS_E_NOAGGREGATION);
        ASSERT_EQ(createInstance(CLSID_Echo, &outer, IID_IUnknown, &out), S_OK);
        outer.inner = static_cast<IUnknown*>(out);
        EXPECT_EQ(outer.references, 1u);

        void* echoOut = nullptr;
        ASSERT_EQ(outer.inner->QueryInterface(IID_IEcho, &echoOut), S_OK);
        auto* echo = static_cast<IEcho*>(echoOut);
        EXPECT_EQ(outer.references, 2u) << "the interface's reference is the outer object's";
        void* identity = nullptr;
        ASSERT_EQ(echo->QueryInterface(IID_IUnknown, &identity), S_OK);
        EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
        EXPECT_EQ(outer.references, 3u);
        echo->Release();
        outer.Release();
        EXPECT_EQ(outer.references, 1u);
        int32_t total = 0;
        // echo still works after its references went back to the outer, because the inner lives
        // until outer.inner is released.
        EXPECT_EQ(echo->Add(4, &total), S_OK);

        EXPECT_EQ(server.canUnloadNow(), S_FALSE);
        // Releasing the inner's last own reference destroys it, and its lock goes with it.
        EXPECT_EQ(outer.inner->Release(), 0u);
        EXPECT_EQ(server.canUnloadNow(), S_OK);
    });
}

// This server is loaded but never registered: getClassObject goes straight to the export, and the
// lock count alone decides unloading.
TEST(ComServer, LockCountGovernsUnloading)
{
    inChildWithOwnStore([] {
        Server server = loadServer();
        EXPECT_EQ(server.canUnloadNow(), S_OK);

        ComPtr<IClassFactory> factory;
        // Checks come in this order: a null out pointer, then the CLSID, then the interface asked
        // of the factory.
        EXPECT_EQ(server.getClassObject(&CLSID_Echo, &IID_IClassFactory, nullptr), E_POINTER);
        EXPECT_EQ(server.getClassObject(&IID_IEcho, &IID_IClassFactory, factory.out()), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(server.getClassObject(&CLSID_Echo, &IID_IDispatch, factory.out()), E_NOINTERFACE);
        ASSERT_EQ(server.getClassObject(&CLSID_Echo, &IID_IClassFactory, factory.out()), S_OK);
        EXPECT_EQ(server.canUnloadNow(), S_FALSE) << "a held class object";

        ComPtr<IEcho> echo;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IEcho, echo.out()), S_OK);
        EXPECT_EQ(factory->LockServer(1), S_OK);
        factory.reset();
        // The factory is released, yet both the object and the server lock still hold the module.
        EXPECT_EQ(server.canUnloadNow(), S_FALSE) << "an object and a server lock";
        echo.reset();
        EXPECT_EQ(server.canUnloadNow(), S_FALSE) << "a server lock";

        // A factory obtained as IUnknown and queried again still shares the lock; LockServer(0)
        // undoes the earlier LockServer(1).
        ASSERT_EQ(server.getClassObject(&CLSID_Echo, &IID_IUnknown, factory.out()), S_OK);
        ComPtr<IClassFactory> asFactory;
        ASSERT_EQ(factory->QueryInterface(IID_IClassFactory, asFactory.out()), S_OK);
        EXPECT_EQ(asFactory->LockServer(0), S_OK);
        asFactory.reset();
        factory.reset();
        EXPECT_EQ(server.canUnloadNow(), S_OK);
    });
}

}  // namespace
