#pragma once
// Conversions between UTF-16 and 8-bit text: code pages 936 (GBK), 950 (Big5), 1252, 65001
// (UTF-8) and the ANSI code page, which is the environment variable ZUV_ANSI_CODEPAGE, 936
// by default. What a code page lacks becomes the default character '?'.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr uint32_t CodePageAnsi = 0;  // stands for ansiCodePage()
inline constexpr uint32_t CodePageGbk = 936;
inline constexpr uint32_t CodePageBig5 = 950;
inline constexpr uint32_t CodePageUtf8 = 65001;
inline constexpr char DefaultChar = '?';

uint32_t ansiCodePage();

// In the manner of MultiByteToWideChar / WideCharToMultiByte: srcLen -1 converts up to and
// including the terminator; dstCap 0 asks for the size needed; a result that does not fit
// gives 0 and writes at most dstCap units. Returns the units (bytes) written.
int multiByteToWide(uint32_t codePage, const char* src, int srcLen, char16_t* dst, int dstCap);
int wideToMultiByte(uint32_t codePage, const char16_t* src, int srcLen, char* dst, int dstCap,
                    bool* usedDefaultChar = nullptr);

std::u16string toUtf16(std::string_view bytes, uint32_t codePage);
std::string fromUtf16(std::u16string_view text, uint32_t codePage, bool* usedDefaultChar = nullptr);
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace platform
