#pragma once
// Helpers of the tests that listen to the sound service through SDL's disk device, which writes
// every sample that reaches it to a file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <testsupport.h>

namespace soundtest {

// Samples that are never 0 and differ from one seed to another, so that each sound can be
// found again among the device's bytes.
std::vector<int16_t> distinctSamples(size_t count, int seed);

bool contains(std::span<const uint8_t> haystack, std::span<const uint8_t> needle);

// Runs body in a child whose sound service plays on SDL's disk device, writing to diskFile;
// the child closes the device before it ends, so the file is whole when this returns.
testsupport::ChildResult runWithDiskDevice(const std::string& diskFile, const std::function<int()>& body,
                                           const std::string& workDir = {});
// The same on SDL's dummy device.
testsupport::ChildResult runWithDummyDevice(const std::function<int()>& body, const std::string& workDir = {});

// Checks made inside a child: each failure is printed; the count becomes the exit code.
class ChildChecks {
public:
    void expect(bool ok, const std::string& what);
    int exitCode() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace soundtest
