#pragma once
// The capture control's automation interface _DGetWord: IDispatch over TGetWord, by the
// interface's dispatch ids. A window handle travels as a 32-bit integer (VT_I4): windows are
// given small handles of their own (windowHandle), which the control turns back into widgets.
#include <QWidget>

#include <atomic>
#include <cstdint>

#include <platform/com.h>

class TGetWord;

namespace getword {

inline constexpr platform::com::GUID CLSID_GetWord = platform::com::guidOf("{B76310CA-8818-4F6B-AD39-46D16E02C2C6}");
inline constexpr platform::com::GUID DIID_DGetWord = platform::com::guidOf("{8ADEB102-768C-4520-BBD5-7775385DF529}");

// A window's 32-bit handle for the automation interface (the same for the window's life, never
// 0), and back; nullptr for a handle of no living window.
int32_t windowHandle(QWidget* window);
QWidget* windowFromHandle(int32_t handle);

// The control's IDispatch. It lives as long as its control; references are counted for the
// callers' sake but never end the object.
class GetWordDispatch final : public platform::com::IDispatch {
public:
    explicit GetWordDispatch(TGetWord& control) : control_(control) {}

    platform::com::HRESULT QueryInterface(const platform::com::GUID& iid, void** out) override;
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override { return --references_; }
    platform::com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    platform::com::HRESULT GetTypeInfo(uint32_t index, uint32_t lcid, platform::com::ITypeInfo** info) override;
    platform::com::HRESULT GetIDsOfNames(const platform::com::GUID& iid, const char16_t* const* names, uint32_t count,
                                         uint32_t lcid, platform::com::DISPID* ids) override;
    platform::com::HRESULT Invoke(platform::com::DISPID id, const platform::com::GUID& iid, uint32_t lcid,
                                  uint16_t flags, platform::com::DISPPARAMS* params, platform::com::VARIANT* result,
                                  platform::com::EXCEPINFO* exception, uint32_t* argErr) override;

private:
    TGetWord& control_;
    std::atomic<uint32_t> references_{1};
};

}  // namespace getword
