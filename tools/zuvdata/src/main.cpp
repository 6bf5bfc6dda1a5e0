// zuvdata build DIR: builds the sample data set into the stage folder DIR.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "build.h"
#include "progress.h"
#include "sources/glyphs.h"
#include "sources/process.h"
#include "sources/source_error.h"
#include "sources/speech.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "build") != 0) {
        std::fprintf(stderr, "usage: zuvdata build DIR\n");
        return 2;
    }
    zuvdata::SourceLocations sources;
    sources.cacheFolder = ZUVDATA_CACHE_FOLDER;
    sources.fontFile = zuvdata::FontFile;
    zuvdata::Progress progress;
    try {
        auto speaker = zuvdata::Speaker::start(zuvdata::usableProcessors());  // first, while the process is small
        zuvdata::buildDataSet(argv[2], sources, *speaker, progress);
    } catch (const zuvdata::MissingSource& e) {
        std::fprintf(stderr, "zuvdata: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zuvdata: the data set could not be built: %s\n", e.what());
        return 1;
    }
    std::printf("zuvdata: the sample data set is in %s\n", argv[2]);
    return 0;
}
