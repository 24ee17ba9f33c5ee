#pragma once
// The C library's name of a German locale, whose decimal mark is ','.
#if defined(_WIN32)
inline constexpr const char* kGermanLocale = "German_Germany.1252";
#else
inline constexpr const char* kGermanLocale = "de_DE.UTF-8";
#endif
