#pragma once
// Lets a test see which stand-in libraries were loaded, and in which order: each appends its
// name to modules.txt in the working directory when it is attached.
#include <cstdio>

inline void recordLoad(const char* name)
{
    if (std::FILE* record = std::fopen("modules.txt", "a")) {
        std::fprintf(record, "%s\n", name);
        std::fclose(record);
    }
}
