/*
 * Defines the static descriptions that typelib.h declares: IPlay's three methods, each with its
 * DISPID and one parameter, and the library that lists IPlay and the Play coclass. The server
 * registers the library from these, and IPlay's dispatch reads them.
 */
#include "typelib.h"

namespace pronounce::com {

namespace {

// The parameter's VT type is what a dispatch argument must convert to.
constexpr ParamDesc pronounceParams[] = {{"hzid", VT_I4}};
constexpr ParamDesc pinYinParams[] = {{"hz", VT_BSTR}};
constexpr ParamDesc yueYuParams[] = {{"hz", VT_BSTR}};

constexpr MethodDesc playMethods[] = {
    {DISPID_Pronounce, "Pronounce", "method Pronounce", pronounceParams},
    {DISPID_PronouncePinYin, "PronouncePinYin", "method PronouncePinYin", pinYinParams},
    {DISPID_PronounceYueYu, "PronounceYueYu", "method PronounceYueYu", yueYuParams},
};

constexpr const InterfaceDesc* libraryInterfaces[] = {&PlayInterface};
constexpr CoclassDesc libraryClasses[] = {{CLSID_Play, "Play", "Play Class", true, &PlayInterface}};

}  // namespace

constexpr InterfaceDesc PlayInterface{IID_IPlay, "IPlay", "IPlay Interface", true, true, playMethods};

// Version 1.0, locale 0 and win32 form the TypeLib key path 1.0\0\win32.
constexpr TypeLibDesc PronounceLib{
    LIBID_PRONOUNCELib, "PRONOUNCELib", "Pronounce 1.0 Type Library", 1, 0, 0, "win32", "stdole2.tlb",
    libraryInterfaces,  libraryClasses,
};

}  // namespace pronounce::com
