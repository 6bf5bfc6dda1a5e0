// The registry store on disk: one file, read under a shared lock, replaced whole under an
// exclusive one.
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "last_error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "registry_names.h"

namespace platform {

namespace registry {

namespace {

// A store is a few settings; anything near this size is not one.
constexpr uint64_t MaxStoreBytes = 64 * 1024 * 1024;

using detail::fullKeyName;

// Stores message in *error if the caller asked for one and gives an empty optional of any result
// type.
template <typename T>
std::optional<T> refuse(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return std::nullopt;
}

// The store's lock file: shared while reading, exclusive while changing.
class StoreLock {
public:
    // operation is LOCK_SH or LOCK_EX. A separate lock file is used because save renames a new
    // file over the store, and a lock taken on the store itself would stay on the replaced file.
    StoreLock(const std::string& storePath, int operation)
    {
        const std::string path = storePath + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = detail::failure("cannot open the lock file " + path, errno);
            return;
        }
        int result;
        do {
            // Blocks until the lock is granted, retrying when a signal interrupts the wait; the
            // lock lasts until the destructor closes the descriptor.
            result = ::flock(fd_, operation);
        } while (result != 0 && errno == EINTR);
        if (result != 0) error_ = detail::failure("cannot lock " + path, errno);
    }
    ~StoreLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

std::optional<RegistryData> load(const std::string& path, std::string* error)
{
    std::string why;
    auto file = File::openHost(path, FileAccess::Read, &why);
    // No store yet reads as an empty registry; openHost leaves ENOENT as the last error code when
    // the file is missing.
    if (!file && lastErrorCode() == ENOENT) return RegistryData();
    if (!file) return refuse<RegistryData>(error, "cannot read the registry store: " + why);
    auto size = file->size();
    // Checked before readAll, so an oversized store is refused before its bytes are allocated; a
    // failed size() falls through and readAll reports it.
    if (size && *size > MaxStoreBytes) return refuse<RegistryData>(error, path + ": the registry store is too large");
    auto bytes = file->readAll(&why);
    if (!bytes) return refuse<RegistryData>(error, "cannot read the registry store: " + why);
    auto data = RegistryData::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
    if (!data) return refuse<RegistryData>(error, path + ":" + why);
    return data;
}

// Writes the whole store beside the old one, then puts it in the old one's place: a reader
// sees either store, never half of one.
bool save(const std::string& path, const RegistryData& data, std::string* error)
{
    const std::string text = data.serialize();
    if (text.size() > MaxStoreBytes) {
        if (error) *error = path + ": the registry store would grow too large";
        return false;
    }
    // Lies in the store's folder, so the rename below stays within one file system and replaces
    // the store in one step.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::string message = detail::failure("cannot write the registry store " + temporary, errno);
        if (error) *error = std::move(message);
        return false;
    }

    struct stat old {};
    // When no store exists yet, the new file keeps mode 0666 less the process umask.
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);  // the store keeps its permissions
    size_t done = 0;
    int code = 0;
    // Loops over partial writes and retries after EINTR; the first other error stops the loop and
    // is reported.
    while (done < text.size() && code == 0) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) code = errno;
        if (n > 0) done += static_cast<size_t>(n);
    }
    // fsync comes before rename, so the new contents are on disk before they take the store's
    // name. On any failure the temporary file is removed and the old store stays as it was.
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        if (error) *error = detail::failure("cannot write the registry store " + path, code);
        return false;
    }
    return true;
}

}  // namespace

std::string storePath()
{
    const char* path = std::getenv("ZUV_REGISTRY");
    // An empty ZUV_REGISTRY counts as unset.
    return path && *path ? std::string(path) : programHostDir() + "/registry.reg";
}

std::optional<RegistryData> read(std::string* error)
{
    const std::string path = storePath();
    // Writers replace the store whole, so a reader that cannot take the lock (a folder it may
    // not write to) still reads a whole store.
    StoreLock lock(path, LOCK_SH);
    return load(path, error);
}

bool update(const std::function<bool(RegistryData&)>& change, std::string* error)
{
    const std::string path = storePath();
    // The exclusive lock spans load, change and save, so no other writer's change can land between
    // reading the store and replacing it.
    StoreLock lock(path, LOCK_EX);
    if (!lock.held()) {
        if (error) *error = "cannot change the registry store: " + lock.error();
        return false;
    }
    auto data = load(path, error);
    if (!data) return false;
    // A change that answers false leaves the store untouched and sets no error here.
    if (!change(*data)) return false;
    return save(path, *data, error);
}

bool keyExists(Hive hive, std::string_view path)
{
    auto data = read();
    // A store that cannot be read counts as having no such key.
    return data && data->keyExists(hive, path);
}

std::optional<std::string> queryString(Hive hive, std::string_view path, std::string_view name, size_t maxBytes,
                                       std::string* error)
{
    auto data = read(error);
    if (!data) return std::nullopt;
    const std::string where = "the value \"" + std::string(name) + "\" of " + fullKeyName(hive, path);
    const RegistryValue* value = data->value(hive, path, name);
    if (!value) return refuse<std::string>(error, where + " does not exist");
    if (value->type != RegistryValue::Type::String) return refuse<std::string>(error, where + " is not a string");
    // maxBytes counts a terminating NUL: a 5-byte text needs maxBytes of at least 6, and with 5
    // the message reads 6 bytes against 5 allowed.
    if (value->text.size() + 1 > maxBytes) {
        return refuse<std::string>(error, where + " has more data (" + std::to_string(value->text.size() + 1) +
                                              " bytes) than the " + std::to_string(maxBytes) + " bytes allowed");
    }
    return value->text;
}

std::optional<uint32_t> queryDword(Hive hive, std::string_view path, std::string_view name)
{
    auto data = read();
    if (!data) return std::nullopt;
    const RegistryValue* value = data->value(hive, path, name);
    // A missing value and a value of another type both give an empty result, with no message.
    if (!value || value->type != RegistryValue::Type::Dword) return std::nullopt;
    return value->dword;
}

namespace {

bool setValue(Hive hive, std::string_view path, std::string_view name, RegistryValue value, std::string* error)
{
    // Stays true when update fails before running the change (lock or load), so update's own
    // message stands. It turns false only when data.setValue refuses the value, and that message
    // then replaces update's.
    bool storableValue = true;
    const bool written = update(
        [&](RegistryData& data) {
            storableValue = data.setValue(hive, path, name, value);
            return storableValue;
        },
        error);
    if (!storableValue && error) {
        *error = "cannot store the value \"" + std::string(name) + "\" of " + fullKeyName(hive, path) +
                 ": the registry store holds no empty key names, names over 255 characters, keys more than 512 "
                 "levels deep, line breaks or NUL characters";
    }
    return written;
}

}  // namespace

bool setString(Hive hive, std::string_view path, std::string_view name, std::string_view text, std::string* error)
{
    return setValue(hive, path, name, RegistryValue::string(std::string(text)), error);
}

bool setDword(Hive hive, std::string_view path, std::string_view name, uint32_t value, std::string* error)
{
    return setValue(hive, path, name, RegistryValue::number(value), error);
}

bool deleteTree(Hive hive, std::string_view path, std::string* error)
{
    // Whatever data.deleteTree answers decides whether the store is saved.
    return update([&](RegistryData& data) { return data.deleteTree(hive, path); }, error);
}

}  // namespace registry
}  // namespace platform
