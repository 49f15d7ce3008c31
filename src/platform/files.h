// The working directory: typed record files, CP437 text files, wildcard
// search, modification dates. DOS names are upper case; when the upper-case
// name is missing, a file whose name matches it case-insensitively is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"

namespace kiertola {

// The most a text file of the working directory may hold; the tracker's text
// files are a few kilobytes.
inline constexpr std::size_t kTextFileLimit = std::size_t{1} << 20;

struct FileDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

enum class ReadStatus { Ok, NotOpen, OutOfRange, ShortRead };

// A typed data file opened read-only: fixed-size records and nothing else.
class TypedFile {
public:
    TypedFile() = default;
    TypedFile(TypedFile&& other) noexcept;
    TypedFile& operator=(TypedFile&& other) noexcept;
    TypedFile(const TypedFile&) = delete;
    TypedFile& operator=(const TypedFile&) = delete;
    ~TypedFile();

    bool IsOpen() const { return fd_ >= 0; }
    std::size_t RecordSize() const { return recordSize_; }
    std::size_t RecordCount() const { return count_; }  // whole records only
    // Reads record k (from 0) into out, which must hold RecordSize() bytes
    // (a smaller buffer is OutOfRange). The bytes after the last whole record
    // read as record RecordCount(), ShortRead; records beyond are OutOfRange.
    ReadStatus Read(std::size_t k, std::span<uint8_t> out);

private:
    friend class Files;
    int fd_ = -1;
    std::size_t recordSize_ = 0, count_ = 0, tailBytes_ = 0;
};

class Files {
public:
    explicit Files(std::filesystem::path directory);
    const std::filesystem::path& Directory() const { return dir_; }

    // The path of an existing file by its DOS name, with the case-insensitive fallback.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;
    bool Exists(std::string_view name) const { return Resolve(name).has_value(); }

    // Only a regular file opens: a FIFO or a device of the name is never waited on.
    TypedFile OpenTyped(std::string_view name, std::size_t recordSize) const;

    // Text files: CR LF or LF read, Ctrl-Z ends the file; lines are CP437 bytes.
    // Nothing for a file that is missing, not a regular file or above `limit` bytes.
    std::optional<std::vector<std::string>> ReadTextLines(std::string_view name,
                                                          std::size_t limit = kTextFileLimit) const;
    // Creates (truncating) a text file; each line is written with CR LF. An
    // existing file of the name in another case is replaced under its own name.
    bool WriteTextLines(std::string_view name, const std::vector<std::string>& lines) const;

    bool CreateEmpty(std::string_view name) const;  // truncates; never writes through a symbolic link
    bool Delete(std::string_view name) const;
    // Names of the files matching a DOS wildcard ("*.LOC", "A?.DTA"),
    // case-insensitively, sorted case-blind. '*' is any run of characters, '?'
    // exactly one; "*.*" matches every name, as in DOS. Hidden (dot) files are skipped.
    std::vector<std::string> Find(std::string_view pattern) const;
    std::optional<FileDate> ModificationDate(std::string_view name) const;  // local time

private:
    // The existing file (any case) or, for a new one, the upper-case name.
    std::filesystem::path PathForWriting(std::string_view name) const;
    std::filesystem::path dir_;
};

// Whole-file helpers used by the data tool and the tests.
// The bytes of a regular file of at most `limit` bytes. A directory, a FIFO,
// a device (a link to /dev/zero) or a larger file is refused with a fault
// that names the path; a FIFO is refused without waiting for a writer.
Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t limit);
// Lines end at LF, with a CR before it (or at the end of the file) removed;
// a byte 26 (Ctrl-Z) ends the text; no empty line follows a final line end.
std::vector<std::string> SplitTextLines(std::string_view bytes);
std::string JoinTextLines(const std::vector<std::string>& lines);     // CR LF after each line
bool WildcardMatch(std::string_view pattern, std::string_view name);  // case-insensitive
// Writes the bytes to a temporary name beside the target, then renames it over
// the target (keeping the permissions of a file it replaces); on failure the
// temporary is removed and the target is unchanged.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The first half of that: the bytes written in full (and synced) under a fresh
// hidden name beside the target, which the caller renames into place or removes.
std::optional<std::filesystem::path> StageFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kiertola
