#pragma once
// The type library PRONOUNCELib 1.0: the GUIDs, the dual interface IPlay and the library's
// description, from which the library is registered and IPlay's IDispatch is served.
#include <platform/com.h>

namespace pronounce::com {

using namespace platform::com;

inline constexpr GUID LIBID_PRONOUNCELib = guidOf("{688CEE22-5A45-41C8-B886-F82C4786FC77}");
inline constexpr GUID CLSID_Play = guidOf("{E4519225-71D2-42D7-8892-DD096C0F8D83}");
inline constexpr GUID IID_IPlay = guidOf("{732F0A87-BF24-4047-BF1D-1BB0BF29F0F8}");

inline constexpr DISPID DISPID_Pronounce = 1;
inline constexpr DISPID DISPID_PronouncePinYin = 2;
inline constexpr DISPID DISPID_PronounceYueYu = 3;

// Dual: its own methods follow IDispatch's, and IDispatch reaches them by name or DISPID.
class IPlay : public IDispatch {
public:
    virtual HRESULT Pronounce(int32_t hzid) = 0;
    virtual HRESULT PronouncePinYin(BSTR hz) = 0;
    virtual HRESULT PronounceYueYu(BSTR hz) = 0;

protected:
    ~IPlay() = default;
};

extern const InterfaceDesc PlayInterface;
extern const TypeLibDesc PronounceLib;

}  // namespace pronounce::com
