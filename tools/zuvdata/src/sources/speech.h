#pragma once
// Syllables spoken by espeak-ng (its library) with its voice for toned pinyin, as 16-bit mono
// PCM at 22,050 Hz.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zuvdata {

inline constexpr const char* SpeechVoice = "cmn-latn-pinyin";
inline constexpr uint32_t SpeechSampleRate = 22050;

// The synthesiser carries state from one text to the next (its samples drift with all that was
// spoken before), so each text is spoken by a process forked from a synthesiser that has just
// started: a text always gives the same samples. The forks come from a small helper process,
// started before the build grows large, so each fork stays cheap; several helpers speak at once.
class Speaker {
public:
    // Starts the helpers; call it while the process is small. Throws MissingSource when
    // espeak-ng's data or its voice is missing.
    static std::unique_ptr<Speaker> start(int helpers = 1);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Each text ("xue2", "lü4", "de5") spoken, silence at both ends trimmed but for a short
    // margin, in the texts' order; progress(done) is called as texts finish.
    std::vector<std::vector<int16_t>> speak(const std::vector<std::string>& texts,
                                            const std::function<void(size_t)>& progress = {});

private:
    struct Helper {
        pid_t pid = -1;
        int requests = -1;
        int answers = -1;
    };
    Speaker() = default;
    static Helper startHelper();
    void request(const Helper& helper, const std::string& text);
    std::vector<int16_t> answer(const Helper& helper, const std::string& text);
    std::vector<Helper> helpers_;
};

// The files the spoken samples come from: espeak-ng's library and the data of the voice.
std::vector<std::string> speechFiles();

// The samples with silence at both ends trimmed but for a margin of 20 ms.
std::vector<int16_t> trimSilence(const std::vector<int16_t>& samples);

}  // namespace zuvdata
