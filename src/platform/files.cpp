/*
 * Gives access to the files of one directory by DOS names without regard to case, both as
 * fixed-size records and as whole texts. Files resolves a name to a real path first, then opens,
 * reads, replaces or removes that file. Reads go through OpenRegular, which turns away anything
 * but a regular file. Text is written to a temporary file that is then renamed over the target, so
 * a failed write leaves the old contents in place.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace kiertola {

namespace fs = std::filesystem;

namespace {

// Only the letters a to z change, whatever the locale; other bytes stay as they are.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

// A DOS name is one plain file name; anything that would leave the directory is not one.
bool PlainName(std::string_view name) {
    // The length of 2 is given because the set includes a NUL, which would otherwise end the
    // literal. A NUL inside a name would cut the path short when it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Names of the regular files of the directory, in byte order.
std::vector<std::string> ListFiles(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code form does not throw: a directory that cannot be opened gives an empty list,
    // and an error on the way ends the list there.
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A descriptor of a regular file, opened without waiting on a FIFO; -1 and
// errno set otherwise (EISDIR, or EINVAL for what is not a regular file).
int OpenRegular(const fs::path& p, struct stat& info) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int why = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        // Set after close(), which may change errno itself; ReadRegularFile picks its message by
        // this value.
        errno = why;
        return -1;
    }
    // Reads of a regular file never block; the flag only kept open() from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string ByteCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// write() may take only part of the bytes, so the rest is offered again until none is left. An
// interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// ---- TypedFile -------------------------------------------------------------------

TypedFile::TypedFile(TypedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      recordSize_(other.recordSize_),
      count_(other.count_),
      tailBytes_(other.tailBytes_) {}

// The descriptor held so far is closed before the new one is taken over, and the other object is
// left with -1 so that its destructor does not close the same one. The self test keeps an object
// from closing the descriptor it is to keep.
TypedFile& TypedFile::operator=(TypedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        recordSize_ = other.recordSize_;
        count_ = other.count_;
        tailBytes_ = other.tailBytes_;
    }
    return *this;
}

TypedFile::~TypedFile() {
    if (fd_ >= 0) ::close(fd_);
}

ReadStatus TypedFile::Read(std::size_t k, std::span<uint8_t> out) {
    if (fd_ < 0) return ReadStatus::NotOpen;
    if (out.size() < recordSize_) return ReadStatus::OutOfRange;
    // With records of 100 bytes and a file of 250, count_ is 2 and tailBytes_ 50: index 2 is a
    // short read and index 3 is out of range.
    if (k >= count_)  // the bytes after the last whole record are a record read short
        return k == count_ && tailBytes_ > 0 ? ReadStatus::ShortRead : ReadStatus::OutOfRange;
    std::size_t done = 0;
    // pread() takes its own offset, so records can be read in any order with no file position to
    // keep. After a short read, out may already hold part of the record.
    while (done < recordSize_) {
        const ssize_t n =
            ::pread(fd_, out.data() + done, recordSize_ - done, static_cast<off_t>(k * recordSize_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // short only when the file shrank since it was opened
        done += static_cast<std::size_t>(n);
    }
    return done == recordSize_ ? ReadStatus::Ok : ReadStatus::ShortRead;
}

// ---- Files -----------------------------------------------------------------------

Files::Files(fs::path directory) : dir_(std::move(directory)) {}

// The upper-case name is tried first and wins over other spellings; the directory is listed only
// when that fails.
std::optional<fs::path> Files::Resolve(std::string_view name) const {
    if (!PlainName(name)) return std::nullopt;
    const std::string dosName = UpperCase(name);
    if (fs::path exact = dir_ / dosName; IsRegularFile(exact)) return exact;
    // Files copied from elsewhere may carry lower-case names; the first in
    // byte order wins when several differ only in case.
    for (const std::string& candidate : ListFiles(dir_))
        if (EqualNoCase(candidate, dosName)) return dir_ / candidate;
    return std::nullopt;
}

// An existing file keeps its spelling, so writing replaces it instead of adding a second file that
// differs only in case. The name is not checked here; callers test it with PlainName first.
fs::path Files::PathForWriting(std::string_view name) const {
    if (auto existing = Resolve(name)) return *existing;
    return dir_ / UpperCase(name);
}

TypedFile Files::OpenTyped(std::string_view name, std::size_t recordSize) const {
    TypedFile file;
    // A record size of 0 would divide by zero below. Each failure returns the file still unopened,
    // which the caller has to check.
    if (recordSize == 0) return file;
    auto path = Resolve(name);
    if (!path) return file;
    struct stat info {};
    const int fd = OpenRegular(*path, info);
    if (fd < 0) return file;
    // Count and tail are fixed by the size at opening; records added later are not seen through
    // this object.
    const auto size = static_cast<std::size_t>(info.st_size);
    file.fd_ = fd;
    file.recordSize_ = recordSize;
    file.count_ = size / recordSize;
    file.tailBytes_ = size % recordSize;
    return file;
}

// A missing file, a failed read and a file over the limit all give nothing; the reason held in the
// fault is dropped.
std::optional<std::vector<std::string>> Files::ReadTextLines(std::string_view name, std::size_t limit) const {
    auto path = Resolve(name);
    if (!path) return std::nullopt;
    auto bytes = ReadRegularFile(*path, limit);
    if (!bytes) return std::nullopt;
    return SplitTextLines(*bytes);
}

bool Files::WriteTextLines(std::string_view name, const std::vector<std::string>& lines) const {
    if (!PlainName(name)) return false;
    return WriteFileAtomically(PathForWriting(name), JoinTextLines(lines));
}

bool Files::CreateEmpty(std::string_view name) const {
    if (!PlainName(name)) return false;
    // Without waiting for a reader of a FIFO of the name, and never through a
    // symbolic link: only a regular file in this directory is made empty.
    const int fd = ::open(PathForWriting(name).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // close() stands first so that the descriptor is released even when the file is not a regular
    // one.
    return (::close(fd) == 0) && regular;
}

bool Files::Delete(std::string_view name) const {
    auto path = Resolve(name);
    if (!path) return false;
    std::error_code ec;
    return fs::remove(*path, ec);
}

std::vector<std::string> Files::Find(std::string_view pattern) const {
    std::vector<std::string> found;
    // Hidden names (our own temporaries among them) are no DOS files.
    for (std::string& name : ListFiles(dir_))
        if (name.front() != '.' && WildcardMatch(pattern, name)) found.push_back(std::move(name));
    // Sorted as DOS would list them, case-blind; byte order breaks ties.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
    return found;
}

std::optional<FileDate> Files::ModificationDate(std::string_view name) const {
    auto path = Resolve(name);
    if (!path) return std::nullopt;
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) return std::nullopt;
    std::tm local{};
    if (!::localtime_r(&info.st_mtime, &local)) return std::nullopt;
    return FileDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

// ---- whole-file helpers ------------------------------------------------------------

Result<std::string> ReadRegularFile(const fs::path& path, std::size_t limit) {
    SourceFault fault;
    fault.file = path.string();
    struct stat info {};
    const int fd = OpenRegular(path, info);
    if (fd < 0) {
        // errno still holds what OpenRegular left, so it must be read before any other call can
        // change it.
        fault.message = errno == EISDIR ? "is a directory, not a file"
                        : errno == EINVAL
                            ? "is not a regular file (a FIFO, a device or a socket): it is not read"
                            : std::string("cannot be read: ") + std::strerror(errno);
        return fault;
    }
    std::string bytes;
    const auto size = static_cast<std::size_t>(info.st_size);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > limit) {
        ::close(fd);
        fault.message = "is " + ByteCount(size) + "; at most " + ByteCount(limit) + " are read";
        return fault;
    }
    // Read to the limit and one byte more, so that a file still growing is caught too.
    bytes.resize(size + 1);
    std::size_t done = 0;
    bool failed = false;
    // The spare byte lets an unchanged file end with a read of 0 and no regrowth: 10 bytes fill a
    // buffer of 11, and the next read finds the end. If the file grows, the buffer doubles, but
    // never beyond limit + 1, and reaching that size ends the loop.
    while (done <= limit) {
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit + 1));
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Saved before close(), which may overwrite it.
    const int error = errno;
    ::close(fd);
    if (failed) {
        fault.message = std::string("cannot be read: ") + std::strerror(error);
        return fault;
    }
    if (done > limit) {
        fault.message = "holds more than " + ByteCount(limit) + "; at most that is read";
        return fault;
    }
    bytes.resize(done);
    return bytes;
}

// Text stops at the first 1A byte, the DOS end-of-text mark. A final line needs no line end, and a
// line end at the very end adds no empty line: "a\r\nb" and "a\r\nb\r\n" both give two lines.
std::vector<std::string> SplitTextLines(std::string_view bytes) {
    if (auto eof = bytes.find('\x1A'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// The last line gets its line end too. SplitTextLines gives the same lines back as long as none
// contains a line feed or a 1A byte, or ends in a carriage return.
std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;  // as in DOS: also names without an extension
    // Greedy match with one backtrack point: the last '*' seen.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    // When a character fails to match, the last '*' takes in one more character and matching
    // resumes just after it. For "*.dta" and "a.b.DTA", the first dot matches but "b" does not fit
    // "d", so the star grows until it covers "a.b" and ".DTA" matches.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so it matches only if nothing but stars was left of the pattern.
    return p == pattern.size();
}

// Writes the bytes to a new file beside the target and returns its path; the caller then has to
// rename or remove it. Being in the same directory keeps both on one file system, which rename()
// needs.
std::optional<fs::path> StageFile(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string base = path.filename().string();

    // A fresh name of our own: O_EXCL refuses a name that is already taken.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The process number separates running programs and the atomic counter separates calls
        // within one. The leading dot keeps the file out of Find.
        temp = dir / ("." + base + ".tmp" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another try; other errors would come back each time.
        if (fd < 0 && errno != EEXIST) return std::nullopt;
    }
    if (fd < 0) return std::nullopt;

    // Replacing a file keeps its permissions.
    struct stat old {};
    bool ok = true;
    // If stat() fails, the target is taken as new and the mode given at creation stands.
    if (::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // fsync() comes before the caller's rename, so that the new name does not reach the disk ahead
    // of its contents.
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close() is called whatever ok says, and its own failure counts, since a write error may show
    // up only there.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

// rename() swaps the file in one step, so a reader finds either the old contents or the new, never
// a part. If it fails, the temporary is removed and the target stays as it was.
bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const auto temp = StageFile(path, bytes);
    if (!temp) return false;
    if (::rename(temp->c_str(), path.c_str()) == 0) return true;
    ::unlink(temp->c_str());
    return false;
}

}  // namespace kiertola
