// TLE files fetched over HTTP and HTTPS (libcurl) for import-tle and update.
// A source that starts with http:// or https:// is an address; anything
// else stays a file name. A download is whole or nothing: a failure of any
// kind (no network, an HTTP error, a cut connection, a timeout, a body over
// the size limit, a web page where a TLE file was asked for) is a fault that
// names the address and says what happened, and gives no text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fault.h"

namespace kiertola::data {

struct DownloadLimits {
    int timeoutSeconds;    // the whole download, connecting included
    std::size_t maxBytes;  // the most the body may hold
};

// An http:// or https:// address, in any letter case.
bool IsDownloadAddress(std::string_view source);

// The body the server sent for the address; a fault names the address as
// its file.
Result<std::string> Download(const std::string& address, const DownloadLimits& limits);

}  // namespace kiertola::data
