// The result page's automation objects without a web view: which objects the page may create,
// how its calls reach them (method by name, values converted), and when they are released.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <platform/codepage.h>
#include <platform/com/apartment.h>

#include "dictionary/datafiles.h"
#include "webpage/pageobjects.h"

using namespace platform::com;
using namespace std::string_literals;
using webpage::PageObjects;
using webpage::ScriptValue;

namespace {

// Accepts answers SetInterfaceSafetyOptions with S_OK, Refuses answers it with E_FAIL, and Lacks
// hides IObjectSafety from QueryInterface.
enum class Safety { Accepts, Refuses, Lacks };

// What the test objects saw.
struct Log {
    // Each Take call in call order, with describe's text for every argument.
    std::vector<std::string> calls;  // "Take(I4 7, R8 2.5)"
    std::vector<std::string> safetyRequests;
    int lookups = 0;
    // Objects constructed minus objects destroyed, which tells when the page objects release their
    // references.
    int live = 0;
};

// Doubles go through std::to_string, hence "R8 2.500000". A true VARIANT_TRUE prints as -1.
std::string describe(const VARIANT& v)
{
    switch (v.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_I4: return "I4 " + std::to_string(v.lVal);
    case VT_R8: return "R8 " + std::to_string(v.dblVal);
    case VT_BOOL: return "BOOL " + std::to_string(v.boolVal);
    case VT_BSTR: return "BSTR " + platform::utf16ToUtf8(bstrView(v.bstrVal));
    default: return "VT " + std::to_string(v.vt);
    }
}

// A late-bound object without type information: Take records its arguments, Echo answers its
// first one, Fail fails, Mismatch refuses its last argument.
class TestObject final : public IDispatch, public IObjectSafety {
public:
    // The reference count starts at 0, so the creator's QueryInterface gives the caller the only
    // reference.
    TestObject(Safety safety, Log& log) : safety_(safety), log_(log) { ++log_.live; }

    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        // IUnknown and IDispatch share one pointer; IObjectSafety is offered only when the object
        // is not of the Lacks kind.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *out = static_cast<IDispatch*>(this);
        else if (iid == IID_IObjectSafety && safety_ != Safety::Lacks)
            *out = static_cast<IObjectSafety*>(this);
        else
            return *out = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++references_; }
    // Deletes at zero and counts the object as gone. The destructor is private, so Release is the
    // only way to destroy one.
    uint32_t Release() override
    {
        const uint32_t left = --references_;
        if (left == 0) {
            --log_.live;
            delete this;
        }
        return left;
    }

    HRESULT GetTypeInfoCount(uint32_t* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(uint32_t, uint32_t, ITypeInfo**) override { return E_NOTIMPL; }
    // Only single-name lookups succeed, giving Take through Mismatch ids 1 to 4. Every lookup is
    // counted, including failed ones.
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const* names, uint32_t count, uint32_t, DISPID* ids) override
    {
        ++log_.lookups;
        static const std::u16string known[] = {u"Take", u"Echo", u"Fail", u"Mismatch"};
        for (DISPID id = 0; id < 4; ++id)
            if (count == 1 && names[0] == known[id]) return *ids = id + 1, S_OK;
        *ids = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const GUID&, uint32_t, uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   uint32_t* argErr) override
    {
        // Property gets and puts are refused; only method calls reach the switch.
        if (flags != DISPATCH_METHOD) return DISP_E_MEMBERNOTFOUND;
        switch (id) {
        case 1: {
            std::string call = "Take(";
            // rgvarg holds arguments last-first, so walking down from cArgs-1 logs them in call
            // order.
            for (uint32_t i = params->cArgs; i-- > 0;)
                call += describe(params->rgvarg[i]) + (i ? ", " : "");
            log_.calls.push_back(call + ")");
            return S_OK;
        }
        // Echo answers the first argument, which rgvarg holds last; with no arguments result is
        // left as it is.
        case 2: return params->cArgs ? variantCopy(*result, params->rgvarg[params->cArgs - 1]) : S_OK;
        case 3: return E_FAIL;
        // Mismatch blames rgvarg index 0, the last argument; for two arguments the page objects
        // report it as argument 2.
        default: return *argErr = 0, DISP_E_TYPEMISMATCH;
        }
    }

    HRESULT GetInterfaceSafetyOptions(const GUID&, uint32_t* supported, uint32_t* enabled) override
    {
        *supported = *enabled = 0;
        return S_OK;
    }
    HRESULT SetInterfaceSafetyOptions(const GUID& iid, uint32_t mask, uint32_t enabled) override
    {
        log_.safetyRequests.push_back(formatGuid(iid) + " " + std::to_string(mask) + " " + std::to_string(enabled));
        // Each request is logged before the answer, so refused objects also appear in
        // safetyRequests.
        return safety_ == Safety::Accepts ? S_OK : E_FAIL;
    }

private:
    ~TestObject() = default;
    Safety safety_;
    Log& log_;
    std::atomic<uint32_t> references_{0};
};

// objects is declared after log and asked, so it is destroyed first and releases its TestObjects
// while the log they write to still exists.
class PageObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { oleInitialize(); }

    // Records every progId that reaches creation. Unknown names answer REGDB_E_CLASSNOTREG, which
    // shows as 0x80040154 in errors.
    PageObjects::Creator creator()
    {
        return [this](std::string_view progId, void** out) -> HRESULT {
            asked.emplace_back(progId);
            Safety safety;
            if (progId == "Test.Safe")
                safety = Safety::Accepts;
            else if (progId == "Test.Unsafe")
                safety = Safety::Refuses;
            else if (progId == "Test.Plain")
                safety = Safety::Lacks;
            else
                return REGDB_E_CLASSNOTREG;
            return (new TestObject(safety, log))->QueryInterface(IID_IUnknown, out);
        };
    }

    Log log;
    std::vector<std::string> asked;
    PageObjects objects{creator()};
};

TEST_F(PageObjectsTest, KeepsOnlyObjectsThatAcceptUntrustedCallersOnIDispatch)
{
    const PageObjects::Created safe = objects.create(u"Test.Safe");
    EXPECT_EQ(safe.error, "");
    EXPECT_GE(safe.handle, 1);
    // One request: the interface is IDispatch, and the untrusted-caller bit is both the mask and
    // the enabled value.
    EXPECT_EQ(log.safetyRequests,
              std::vector<std::string>{formatGuid(IID_IDispatch) + " " + std::to_string(INTERFACESAFE_FOR_UNTRUSTED_CALLER) +
                                       " " + std::to_string(INTERFACESAFE_FOR_UNTRUSTED_CALLER)});

    struct Refusal {
        std::u16string progId;
        std::string error;
    };
    const Refusal refusals[] = {
        {u"Test.Unsafe", "ActiveXObject(\"Test.Unsafe\"): refused, the object does not accept untrusted callers (0x80004005)"},
        {u"Test.Plain", "ActiveXObject(\"Test.Plain\"): refused, the object is not marked safe for scripting"},
        {u"Test.Missing", "ActiveXObject(\"Test.Missing\"): the class could not be created (0x80040154)"},
    };
    for (const Refusal& refusal : refusals) {
        const PageObjects::Created created = objects.create(refusal.progId);
        EXPECT_EQ(created.error, refusal.error);
        EXPECT_EQ(created.handle, 0);
    }
    EXPECT_EQ(objects.count(), 1u);
    // Three creations were refused, yet only the kept object is alive.
    EXPECT_EQ(log.live, 1) << "refused objects are released at once";
}

// Empty, 40 units, a space, a non-ASCII letter, an embedded NUL and a semicolon are all refused
// without reaching the creator. The 39-unit name below passes the check and fails only at
// creation, so 39 units are allowed.
TEST_F(PageObjectsTest, ClassNamesThatCannotBeProgIdsAreRefusedBeforeCreation)
{
    const std::u16string names[] = {u"", std::u16string(40, u'a'), u"Pronounce Play", u"Prönounce.Play",
                                    std::u16string(u"Test.Safe\0x", 11), u"Test.Safe;rm"};
    for (const std::u16string& name : names) {
        const PageObjects::Created created = objects.create(name);
        EXPECT_NE(created.error.find("not a class name"), std::string::npos) << created.error;
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(objects.create(std::u16string(39, u'a')).error,
              "ActiveXObject(\"" + std::string(39, 'a') + "\"): the class could not be created (0x80040154)");
}

TEST_F(PageObjectsTest, CallsFindTheMethodByNameAndConvertScriptValues)
{
    const double handle = objects.create(u"Test.Safe").handle;
    // Whole numbers in the int32 range go as I4, so -2147483648 is I4 while 2147483648, NaN and
    // 1e300 stay R8; an empty value goes as EMPTY and true as BOOL.
    const std::vector<ScriptValue> args = {7.0,  2.5,  ScriptValue{}, true, std::u16string(u"ma1"),
                                           -2147483648.0, 2147483648.0, std::nan(""), 1e300};
    EXPECT_EQ(objects.call(handle, u"Take", args).error, "");
    EXPECT_EQ(objects.call(handle, u"Take", {}).error, "");
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], "Take(I4 7, R8 2.500000, EMPTY, BOOL -1, BSTR ma1, I4 -2147483648, R8 2147483648.000000, R8 " +
                                std::to_string(std::nan("")) + ", R8 " + std::to_string(1e300) + ")");
    EXPECT_EQ(log.calls[1], "Take()");
    // Two calls give two lookups: ids are not cached between calls.
    EXPECT_EQ(log.lookups, 2) << "the name is looked up at every call";

    // The object's answer comes back as a script value.
    const std::pair<ScriptValue, ScriptValue> echoes[] = {
        {std::u16string(u"学习"), std::u16string(u"学习")}, {3.0, 3.0}, {0.25, 0.25}, {true, true}, {ScriptValue{}, ScriptValue{}}};
    for (const auto& [sent, answer] : echoes) {
        const PageObjects::Answer echoed = objects.call(handle, u"Echo", std::vector<ScriptValue>{sent});
        EXPECT_EQ(echoed.error, "");
        EXPECT_EQ(echoed.value, answer);
    }
}

TEST_F(PageObjectsTest, CallsThatDoNotFitAreRefusedWithTheirReason)
{
    const double handle = objects.create(u"Test.Safe").handle;
    const std::vector<ScriptValue> none;
    struct Case {
        double handle;
        std::u16string method;
        std::vector<ScriptValue> args;
        std::string error;
    };
    // A handle must match exactly, so handle + 0.5 is refused like an unknown one. The name check
    // runs before any lookup, and argument count and text length are checked before Invoke.
    const Case cases[] = {
        {handle + 1, u"Take", none, "ActiveXObject: \"Take\" called on an object that was refused or is gone"},
        {0, u"Take", none, "ActiveXObject: \"Take\" called on an object that was refused or is gone"},
        {handle + 0.5, u"Take", none, "ActiveXObject: \"Take\" called on an object that was refused or is gone"},
        {handle, u"Play", none, "ActiveXObject: the object has no method \"Play\" (0x80020006)"},
        {handle, u"", none, "ActiveXObject: not a method name (1 to 64 units): \"\""},
        {handle, std::u16string(u"Take\0", 5), none, "ActiveXObject: not a method name (1 to 64 units): \"Take\0\""s},
        {handle, std::u16string(65, u'T'), none,
         "ActiveXObject: not a method name (1 to 64 units): \"" + std::string(65, 'T') + "\""},
        {handle, u"Take", std::vector<ScriptValue>(17), "ActiveXObject: \"Take\" takes at most 16 arguments here"},
        {handle, u"Take", {std::u16string(4097, u'a')},
         "ActiveXObject: a text argument of \"Take\" is longer than 4096 units"},
        {handle, u"Fail", none, "ActiveXObject: \"Fail\" failed (0x80004005)"},
        {handle, u"Mismatch", {1.0, 2.0}, "ActiveXObject: argument 2 of \"Mismatch\" does not convert (0x80020005)"},
    };
    for (const Case& c : cases) EXPECT_EQ(objects.call(c.handle, c.method, c.args).error, c.error);
    // Sixteen arguments and a 4096-unit text pass, so both limits are inclusive.
    EXPECT_EQ(objects.call(handle, u"Take", std::vector<ScriptValue>(16)).error, "");
    EXPECT_EQ(objects.call(handle, u"Take", std::vector<ScriptValue>{std::u16string(4096, u'a')}).error, "");
}

TEST_F(PageObjectsTest, RewritingThePageReleasesItsObjectsAndTheirHandles)
{
    const double first = objects.create(u"Test.Safe").handle;
    const double second = objects.create(u"Test.Safe").handle;
    EXPECT_NE(first, second);
    EXPECT_EQ(log.live, 2);
    objects.releaseAll();
    EXPECT_EQ(log.live, 0);
    EXPECT_NE(objects.call(first, u"Take", {}).error, "");
    const double third = objects.create(u"Test.Safe").handle;
    // Handles keep rising after releaseAll, so an old handle cannot name a new object.
    EXPECT_GT(third, second) << "a handle of the page before never reaches a new object";
}

TEST_F(PageObjectsTest, HoldsABoundedNumberOfObjects)
{
    // Fills the page to MaxObjects; one more is refused, and the refused object does not stay
    // alive.
    for (size_t i = 0; i < PageObjects::MaxObjects; ++i) ASSERT_EQ(objects.create(u"Test.Safe").error, "");
    EXPECT_EQ(objects.create(u"Test.Safe").error, "ActiveXObject(\"Test.Safe\"): the page holds too many objects");
    EXPECT_EQ(log.live, static_cast<int>(PageObjects::MaxObjects));
}

TEST_F(PageObjectsTest, ObjectsAreCreatedAndCalledOnTheirOwnThreadOnly)
{
    const double handle = objects.create(u"Test.Safe").handle;
    std::string created, called;
    // Creation and calls from another thread are refused before reaching the creator or the
    // object, so only the first creation is asked for and no call is logged.
    std::thread([&] {
        created = objects.create(u"Test.Safe").error;
        called = objects.call(handle, u"Take", {}).error;
    }).join();
    EXPECT_EQ(created, "ActiveXObject(\"Test.Safe\"): not on the thread of the page's objects");
    EXPECT_EQ(called, "ActiveXObject: \"Take\" not called off the thread of the page's objects");
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(asked.size(), 1u);
}

// One closing slash is added whether or not the path has one. The space, the UTF-8 bytes of 字,
// quotes and angle brackets are percent-encoded, and the root path gives the bare program prefix.
TEST(PageExeDir, NamesTheProgramFolderThroughTheProgramScheme)
{
    EXPECT_EQ(dictionary::pageExeDir("/opt/zuvdex"), u"zuvdex://program/opt/zuvdex/");
    EXPECT_EQ(dictionary::pageExeDir("/opt/zuvdex/"), u"zuvdex://program/opt/zuvdex/");
    EXPECT_EQ(dictionary::pageExeDir("/home/a b/字'\"<>"), u"zuvdex://program/home/a%20b/%E5%AD%97%27%22%3C%3E/");
    EXPECT_EQ(dictionary::pageExeDir("/"), u"zuvdex://program/");
}

}  // namespace
