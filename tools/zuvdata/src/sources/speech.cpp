/*
 * Speaks texts with espeak-ng so that each text's samples do not depend on what was spoken before
 * it. Speaker::start forks helper processes through startHelper; each runs serve, which starts the
 * synthesiser, speaks a warm-up text and answers one status byte. For each request on its pipe (a
 * uint32 length, then the text) serve forks a child that runs speakOnce and answers a uint32 byte
 * count followed by that many bytes of samples, or the Failed count alone. speak keeps one request
 * outstanding per helper and reads answers in the texts' order; answer checks each and trims its
 * silence.
 */
#include "sources/speech.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "sources/source_error.h"

namespace zuvdata {

namespace {

// Samples whose magnitude is below 96 (of 32,767) count as silence in trimSilence.
constexpr int SilenceLevel = 96;
// 22,050 / 50 = 441 samples, the 20 ms kept on each side of the sound.
constexpr size_t MarginSamples = SpeechSampleRate / 50;
// Sent in place of a byte count when a text could not be spoken; answer throws on it.
constexpr uint32_t Failed = 0xFFFFFFFF;
constexpr uint32_t MaxText = 1024;

enum StartStatus : uint8_t { Started = 0, NoData = 1, NoVoice = 2 };

// Set only by speakOnce in its child; during serve's warm-up it is null, so collect drops the
// warm-up's samples.
std::vector<int16_t>* collecting = nullptr;

int collect(short* samples, int count, espeak_EVENT*)
{
    if (samples && count > 0 && collecting) collecting->insert(collecting->end(), samples, samples + count);
    return 0;
}

// Continues after partial writes and retries after EINTR; false on any other failure.
bool writeAll(int fd, const void* data, size_t n)
{
    const char* at = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = write(fd, at, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        at += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// As writeAll; also false on end of file before n bytes came, which is how a closed pipe is
// noticed.
bool readAll(int fd, void* data, size_t n)
{
    char* at = static_cast<char*>(data);
    while (n > 0) {
        ssize_t r = read(fd, at, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        at += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

void waitFor(pid_t pid, int* status)
{
    while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
    }
}

// In a process forked from the freshly started synthesiser: speak and answer {count, bytes}.
[[noreturn]] void speakOnce(const std::string& text, int answers)
{
    std::vector<int16_t> samples;
    collecting = &samples;
    // The size passed includes the terminating NUL.
    espeak_ERROR rc = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    if (rc == EE_OK) rc = espeak_Synchronize();
    uint32_t bytes = rc == EE_OK ? static_cast<uint32_t>(samples.size() * sizeof(int16_t)) : Failed;
    // The count goes first so the reader knows how much follows; Failed is sent alone. Exit status
    // 1 tells serve that the pipe write failed.
    bool ok = writeAll(answers, &bytes, sizeof bytes) && (bytes == Failed || writeAll(answers, samples.data(), bytes));
    // _exit leaves without running the destructors and exit handlers copied from the helper.
    _exit(ok ? 0 : 1);
}

// The helper: starts the synthesiser, then forks one process per requested text.
[[noreturn]] void serve(int requests, int answers)
{
    uint8_t status = Started;
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    // Initialise returns the sample rate; any other value, a failure included, is reported as
    // NoData.
    if (rate != static_cast<int>(SpeechSampleRate)) status = NoData;
    else if (espeak_SetVoiceByName(SpeechVoice) != EE_OK) status = NoVoice;
    // Set before the warm-up so every later synthesis, in this process or its forks, goes through
    // collect.
    espeak_SetSynthCallback(collect);
    if (status == Started) {
        // the first text loads what the voice needs; done once here, not in every child
        const char warmUp[] = "a1";
        espeak_Synth(warmUp, sizeof warmUp, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
    }
    // One status byte is sent; if it is not Started, or the pipe is gone, the helper exits and
    // start throws on what it read.
    if (!writeAll(answers, &status, 1) || status != Started) _exit(0);
    for (;;) {
        uint32_t length = 0;
        // A failed read, end of the requests (the Speaker closing its end) or a length outside
        // 1..1,024 ends the helper.
        if (!readAll(requests, &length, sizeof length) || length == 0 || length > MaxText) _exit(0);
        std::string text(length, '\0');
        if (!readAll(requests, text.data(), length)) _exit(0);
        pid_t child = fork();
        // serve never speaks after the warm-up, so every child starts from the same synthesiser
        // state and a text gives the same samples each time.
        if (child == 0) speakOnce(text, answers);
        int childStatus = 0;
        if (child > 0) waitFor(child, &childStatus);
        // When the fork fails or the child does not end with status 0, serve sends Failed itself
        // so the caller still reads an answer for this request.
        if (child < 0 || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
            uint32_t failed = Failed;
            if (!writeAll(answers, &failed, sizeof failed)) _exit(0);
        }
    }
}

}  // namespace

std::vector<int16_t> trimSilence(const std::vector<int16_t>& samples)
{
    // first and last (exclusive) close in on the samples at or above SilenceLevel.
    size_t first = 0, last = samples.size();
    while (first < last && std::abs(samples[first]) < SilenceLevel) ++first;
    while (last > first && std::abs(samples[last - 1]) < SilenceLevel) --last;
    // All quiet, or empty input, gives an empty result, which answer turns into an error.
    if (first == last) return {};
    // Example: sound from index 5,000 up to 9,000 keeps 4,559 up to 9,441; the margin is clipped
    // at either end of the vector.
    first = first > MarginSamples ? first - MarginSamples : 0;
    last = std::min(samples.size(), last + MarginSamples);
    return std::vector<int16_t>(samples.begin() + static_cast<ptrdiff_t>(first), samples.begin() + static_cast<ptrdiff_t>(last));
}

Speaker::Helper Speaker::startHelper()
{
    int toHelper[2], fromHelper[2];
    if (pipe2(toHelper, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for espeak-ng");
    if (pipe2(fromHelper, O_CLOEXEC) != 0) {
        close(toHelper[0]);
        close(toHelper[1]);
        throw std::runtime_error("cannot make a pipe for espeak-ng");
    }
    pid_t pid = fork();
    if (pid == 0) {
        // The helper closes the parent's ends; still holding its request pipe's write end, it
        // would never see end of file when the Speaker closes its own.
        close(toHelper[1]);
        close(fromHelper[0]);
        serve(toHelper[0], fromHelper[1]);
    }
    // The parent keeps only the write end of requests and the read end of answers.
    close(toHelper[0]);
    close(fromHelper[1]);
    if (pid < 0) {
        close(toHelper[1]);
        close(fromHelper[0]);
        throw std::runtime_error("cannot start the espeak-ng helper");
    }
    return {pid, toHelper[1], fromHelper[0]};
}

std::unique_ptr<Speaker> Speaker::start(int helpers)
{
    std::unique_ptr<Speaker> speaker(new Speaker);
    // All helpers are forked before any status is read, so they start up together; 0 or a negative
    // count still starts one.
    for (int i = 0; i < std::max(1, helpers); ++i) speaker->helpers_.push_back(startHelper());
    for (const Helper& h : speaker->helpers_) {
        uint8_t status = NoData;
        // A helper that ended before answering counts as NoData.
        if (!readAll(h.answers, &status, 1)) status = NoData;
        if (status == NoData) throw MissingSource("espeak-ng", "its data cannot be loaded at 22,050 Hz");
        if (status == NoVoice) throw MissingSource("espeak-ng", std::string("its voice ") + SpeechVoice + " is not installed");
    }
    return speaker;
}

Speaker::~Speaker()
{
    for (const Helper& h : helpers_) {
        // Closing every pipe first ends all helpers together; waitFor then reaps each one.
        close(h.requests);  // a helper ends when its requests end
        close(h.answers);
    }
    for (const Helper& h : helpers_) {
        int status = 0;
        waitFor(h.pid, &status);
    }
}

void Speaker::request(const Helper& helper, const std::string& text)
{
    uint32_t length = static_cast<uint32_t>(text.size());
    // The same 1..1,024 limit serve holds; a text outside it would end the helper.
    if (length == 0 || length > MaxText) throw std::invalid_argument("a text for espeak-ng of 1 to 1,024 bytes");
    if (!writeAll(helper.requests, &length, sizeof length) || !writeAll(helper.requests, text.data(), length))
        throw std::runtime_error("the espeak-ng helper has ended");
}

std::vector<int16_t> Speaker::answer(const Helper& helper, const std::string& text)
{
    uint32_t bytes = Failed;
    if (!readAll(helper.answers, &bytes, sizeof bytes)) throw std::runtime_error("the espeak-ng helper has ended");
    // An odd count cannot be 16-bit samples; the 64 MiB bound stops a bad count from allocating a
    // huge vector.
    if (bytes == Failed || bytes % 2 || bytes > (64u << 20)) throw std::runtime_error("espeak-ng could not speak \"" + text + "\"");
    std::vector<int16_t> samples(bytes / 2);
    if (!readAll(helper.answers, samples.data(), bytes)) throw std::runtime_error("the espeak-ng helper has ended");
    samples = trimSilence(samples);
    if (samples.empty()) throw std::runtime_error("espeak-ng gave no sound for \"" + text + "\"");
    return samples;
}

std::vector<std::vector<int16_t>> Speaker::speak(const std::vector<std::string>& texts,
                                                 const std::function<void(size_t)>& progress)
{
    // Text i goes to helper i mod n; each helper holds one request at a time.
    const size_t n = helpers_.size();
    // The first n texts go out, one to each helper.
    for (size_t i = 0; i < texts.size() && i < n; ++i) request(helpers_[i], texts[i]);
    std::vector<std::vector<int16_t>> sounds;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Answer i is read from helper i mod n, which then gets text i + n; with 3 helpers, texts
        // 0, 3 and 6 go to helper 0 in turn, and sounds stay in the texts' order.
        sounds.push_back(answer(helpers_[i % n], texts[i]));
        if (i + n < texts.size()) request(helpers_[i % n], texts[i + n]);
        if (progress) progress(sounds.size());
    }
    return sounds;
}

std::vector<std::string> speechFiles()
{
    std::vector<std::string> files;
    Dl_info library {};
    // dladdr names the shared object that holds espeak_Synth, which is the library file in use.
    if (dladdr(reinterpret_cast<void*>(&espeak_Synth), &library) && library.dli_fname) files.emplace_back(library.dli_fname);
    // Only finds the data folder; the synthesiser itself starts in the helpers.
    espeak_ng_InitializePath(nullptr);
    const char* data = nullptr;
    // espeak_Info answers the data folder through its argument; without one no data files are
    // listed.
    espeak_Info(&data);
    if (data && *data)
        for (const char* name : {"phondata", "phontab", "phonindex", "intonations", "cmn_dict"})
            files.push_back(std::string(data) + "/" + name);
    return files;
}

}  // namespace zuvdata
