// zuvdata build DIR: builds the sample data set into the stage folder DIR, unless the set there
// was built by this tool from the same sources.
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
#include "stamp.h"
#include "output/stage.h"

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
    const std::string stage = argv[2];
    try {
        const std::string inputs = zuvdata::describeInputs(zuvdata::buildInputs(sources, "/proc/self/exe"));
        if (zuvdata::stampHolds(stage, inputs)) {
            zuvdata::writeStageRegistry(stage);
            std::printf("zuvdata: the sample data set in %s is up to date\n", stage.c_str());
            return 0;
        }
        zuvdata::removeStamp(stage);
        auto speaker = zuvdata::Speaker::start(zuvdata::usableProcessors());  // first, while the process is small
        const zuvdata::Files files = zuvdata::buildDataSet(stage, sources, *speaker, progress);
        // Described again: the first build fetches the packed CC-CEDICT.
        zuvdata::writeStamp(stage, zuvdata::describeInputs(zuvdata::buildInputs(sources, "/proc/self/exe")), files);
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
