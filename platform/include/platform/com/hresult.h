/*
 * Defines HRESULT as a signed 32-bit status whose sign carries the outcome. Non-negative codes
 * succeed and codes with the top bit set fail, so both S_OK and S_FALSE pass succeeded(). The
 * constants are the statuses that the dispatch, variant, activation, registrar and type library
 * code return.
 */
#pragma once
// COM status codes: the values our servers and their callers exchange.
#include <cstdint>

namespace platform::com {

using HRESULT = int32_t;

// Converts a code written as an unsigned literal to the signed type: 0x80004005 becomes a negative
// value, so failed(E_FAIL) is true.
constexpr HRESULT hresult(uint32_t code) { return static_cast<HRESULT>(code); }
// S_FALSE, which canUnloadNow returns while objects are still alive, counts as success here;
// telling it apart from S_OK takes a direct comparison.
constexpr bool succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool failed(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
inline constexpr HRESULT E_POINTER = hresult(0x80004003);
inline constexpr HRESULT E_FAIL = hresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hresult(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = hresult(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = hresult(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = hresult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9);

// Statuses of argument checking and conversion: changeType returns DISP_E_TYPEMISMATCH,
// DISP_E_OVERFLOW and DISP_E_BADVARTYPE.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = hresult(0x80020008);
inline constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000E);

inline constexpr HRESULT TYPE_E_REGISTRYACCESS = hresult(0x8002801C);

}  // namespace platform::com
