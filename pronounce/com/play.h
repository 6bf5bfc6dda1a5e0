#pragma once
// The automation class Play: a script plays a pinyin syllable, a numbered sound file or a named
// sound file of the host program through IPlay, early-bound or through IDispatch. It can stand
// alone or be aggregated, and offers the safety options for untrusted callers and data.
#include <platform/com/server.h>

#include "typelib.h"

namespace pronounce::com {

inline constexpr uint32_t PlaySafetyOptions = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

class Play final
    : public ObjectRoot<DispatchImpl<IPlay, PlayInterface>, ObjectSafetyImpl<PlaySafetyOptions>> {
public:
    Play(IUnknown* outer, LockCount& locks) : ObjectRoot(outer, locks) {}

    // The class object's creator.
    static HRESULT create(IUnknown* outer, const GUID& iid, void** out);

    // Each answers S_OK whatever happens; a sound that cannot play is not heard.
    HRESULT Pronounce(int32_t hzid) override;
    HRESULT PronouncePinYin(BSTR hz) override;
    HRESULT PronounceYueYu(BSTR hz) override;

private:
    void* findInterface(const GUID& iid) override;
    HRESULT callMethod(DispatchCall& call, VARIANT* result) override;
};

}  // namespace pronounce::com
