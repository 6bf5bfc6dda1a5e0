#pragma once
// The sample data set: the model built from the sources and the files made from it, each by
// its path inside the stage folder ("vaxiZi.ntw", "data/py.wav", "tif/字.gif", ...).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/characters.h"
#include "model/dictionary.h"
#include "model/words.h"
#include "sources/cedict.h"
#include "sources/unihan.h"

namespace zuvdata {

class GlyphRenderer;

using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, Bytes>;

struct Model {
    Characters characters;
    Words words;
    std::vector<DictionaryCharacter> dictionary;
    std::map<std::string, char16_t> radicals;
};

Model buildModel(const Unihan& unihan, const std::vector<CedictEntry>& entries);

// init.dat, simall.dat and the code books with their tables.
Files codeBookFiles(const Model& model);
// The sample user dictionary, drive_c/vaxi/ZUV2009_CHS/ZDYGBK.TXT.
Files userDictionaryFiles(const Model& model);
// pingdu.dat, jtzi0.txt, zd.dat, yx.dat, htmlhead.txt, sound.gif, english.dat, engHZ.idx,
// engCI.idx; tif.idx and tif/<character>.gif for the dictionary characters the font has.
Files dictionaryFiles(const Model& model, const GlyphRenderer& glyphs);

// The recorded sounds: every sound name the data uses, with what espeak-ng reads for it.
std::map<std::string, std::string> soundsToSpeak(const Model& model);
// data/py.idx, data/py.wav and data/hz1py.txt from the spoken samples by sound name.
Files soundFiles(const Model& model, const std::map<std::string, std::vector<int16_t>>& samples);

// The character's picture size in pixels.
inline constexpr int PictureSize = 128;

}  // namespace zuvdata
