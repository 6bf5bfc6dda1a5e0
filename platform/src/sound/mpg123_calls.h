#pragma once
// The libmpg123 calls of the MP3 decoder, bound from the library the first time an MP3 file is
// decoded (see system_library.h).
#include <mpg123.h>

namespace platform::sound {

#define ZUV_MPG123_CALLS(X)                                                                                \
    X(mpg123_init) X(mpg123_new) X(mpg123_delete) X(mpg123_param) X(mpg123_rates) X(mpg123_format_none)      \
    X(mpg123_format) X(mpg123_open_feed) X(mpg123_feed) X(mpg123_read) X(mpg123_getformat)

struct Mpg123Calls {
#define ZUV_DECLARE_CALL(name) decltype(&::name) name = nullptr;
    ZUV_MPG123_CALLS(ZUV_DECLARE_CALL)
#undef ZUV_DECLARE_CALL
};

// Null when libmpg123 cannot be loaded or lacks one of the calls (said once on standard error);
// mpg123_init has run when it is not.
const Mpg123Calls* mpg123Calls();

}  // namespace platform::sound
