#pragma once
// A source that cannot be had: names the package that provides it.
#include <stdexcept>
#include <string>

namespace zuvdata {

class MissingSource : public std::runtime_error {
public:
    MissingSource(const std::string& package, const std::string& detail,
                  const std::string& remedy = "scripts/install-deps.sh installs it")
        : std::runtime_error("the source package " + package + " is missing or incomplete: " + detail + " (" + remedy + ")"),
          package_(package)
    {
    }
    const std::string& package() const { return package_; }

private:
    std::string package_;
};

}  // namespace zuvdata
