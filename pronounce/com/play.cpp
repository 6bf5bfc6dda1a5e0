#include "play.h"

#include <pronounce.h>

#include <platform/codepage.h>
#include <platform/paths.h>
#include <platform/sound.h>

#include <string>

#include "module_object.h"
#include "numbered_sound_folder.h"

namespace pronounce::com {

namespace {

// Longer paths play nothing.
constexpr size_t MaxPathLength = 1023;
// PronounceString's text: at most 255 bytes and a terminator. "shi" grows by one byte in place,
// which this buffer always has room for.
constexpr int PinyinBufferBytes = 256;

// A BSTR's text up to its first zero, as the methods read it.
std::u16string_view textOf(BSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// PronounceYueYu's name is only a file name in its folder.
bool plainFileName(std::u16string_view name)
{
    return name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

}  // namespace

HRESULT Play::create(IUnknown* outer, const GUID& iid, void** out)
{
    return ObjectRoot::create<Play>(outer, iid, out, moduleLocks());
}

HRESULT Play::Pronounce(int32_t hzid)
{
    auto folder = numberedSoundFolder();
    if (!folder) return S_OK;
    std::string path = *folder + "\\" + std::to_string(hzid) + ".wav";
    if (path.size() > MaxPathLength) return S_OK;
    platform::playSound(std::string_view(path), platform::SND_ASYNC | platform::SND_NODEFAULT);
    return S_OK;
}

HRESULT Play::PronouncePinYin(BSTR hz)
{
    std::u16string_view text = textOf(hz);
    if (text.empty()) return S_OK;  // an empty text would be taken for a probe
    char buffer[PinyinBufferBytes] = {};
    // With its terminator; 0 when the text needs more than 255 bytes.
    int written = platform::wideToMultiByte(platform::CodePageAnsi, text.data(), static_cast<int>(text.size()) + 1,
                                            buffer, PinyinBufferBytes);
    if (written < 2) return S_OK;
    size_t length = static_cast<size_t>(written) - 1;
    if (buffer[length - 1] == '0') buffer[--length] = '\0';
    if (length == 0) return S_OK;
    PronounceString(buffer);
    return S_OK;
}

HRESULT Play::PronounceYueYu(BSTR hz)
{
    std::u16string_view name = textOf(hz);
    if (!plainFileName(name)) return S_OK;
    // The host program's folder, not this library's.
    std::string program = platform::programFileName();
    size_t cut = program.rfind('\\');
    std::string folder = cut == std::string::npos ? std::string() : program.substr(0, cut);
    std::u16string path = platform::utf8ToUtf16(folder) + u"\\data\\mp3\\" + std::u16string(name) + u".wav";
    if (path.size() > MaxPathLength) return S_OK;
    platform::playSound(std::u16string_view(path), platform::SND_FILENAME | platform::SND_ASYNC);
    return S_OK;
}

void* Play::findInterface(const GUID& iid)
{
    if (iid == IID_IPlay || iid == IID_IDispatch) return static_cast<IPlay*>(this);
    if (iid == IID_IObjectSafety) return static_cast<IObjectSafety*>(this);
    return nullptr;
}

HRESULT Play::callMethod(DispatchCall& call, VARIANT*)
{
    const VARIANT& arg = call.args[0].get();
    switch (call.method->id) {
    case DISPID_Pronounce: return Pronounce(arg.lVal);
    case DISPID_PronouncePinYin: return PronouncePinYin(arg.bstrVal);
    case DISPID_PronounceYueYu: return PronounceYueYu(arg.bstrVal);
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace pronounce::com
