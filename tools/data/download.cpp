/*
 * Fetches a text file over HTTP or HTTPS into memory with libcurl and returns either its text or a
 * fault that carries the address and a readable reason. Download sets up the transfer; Collect
 * gathers the bytes in a Body and refuses those beyond the size limit. If the transfer fails,
 * FailureText turns libcurl's code, together with what the Body had received, into a message. A
 * transfer that succeeds must still pass the checks for a web page and for an empty body.
 */
#include "data/download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace kiertola::data {

namespace {

// Connecting is given at most this long even when the whole download may take longer.
constexpr long kMostConnectSeconds = 20;
// Used both as libcurl's setting and in the message of FailureText, so the two stay in step.
constexpr long kMostRedirects = 5;

// Shared by Collect, which fills it, and FailureText, which reads how much came and whether the
// limit was the cause. text never grows past limit.
struct Body {
    std::string text;
    std::size_t limit = 0;
    bool overLimit = false;
};

// libcurl's write callback: keeps the bytes, and stops the transfer (by
// taking fewer than it was given) once they pass the limit.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    // Compared by subtraction so that no sum can overflow; text.size() is at most limit, so the
    // difference cannot wrap. With limit 10 and 8 bytes held, a block of 3 is refused and a block
    // of 2 still fits.
    if (n > body->limit - body->text.size()) {
        body->overLimit = true;
        return 0;
    }
    body->text.append(data, n);
    return n;
}

SourceFault At(const std::string& address, std::string message) {
    SourceFault f;
    f.file = address;
    f.message = std::move(message);
    return f;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first, as std::equal reads prefix.size() characters of text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string Size(std::size_t bytes) {
    // Whole multiples of 2^20 are shown in MiB: 2097152 gives "2 MiB", 1500 gives "1500 bytes".
    return bytes % (std::size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                               : std::to_string(bytes) + " bytes";
}

// What an HTTP error status means to someone fetching a file.
std::string StatusText(long status) {
    std::string text = "the server answers HTTP " + std::to_string(status);
    if (status == 404 || status == 410) return text + " (not found): there is no file at this address";
    if (status == 401 || status == 403) return text + " (access refused)";
    if (status == 429) return text + " (too many requests): try again later";
    if (status >= 500) return text + " (a fault of the server): try again later";
    return text;
}

// A web page where a TLE file was asked for: an address of a page about the
// file, a login or a site that wants a browser.
bool IsWebPage(std::string_view body, const char* contentType) {
    // The type may be null when the server names none. Comparing the prefix lets "text/html;
    // charset=utf-8" match too.
    if (contentType &&
        (StartsNoCase(contentType, "text/html") || StartsNoCase(contentType, "application/xhtml")))
        return true;
    // A UTF-8 byte order mark would otherwise hide the '<' from the test below.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && body[first] == '<';
}

// The fault of a transfer that did not end in CURLE_OK.
std::string FailureText(CURL* curl, CURLcode code, const Body& body, const char* error,
                        const DownloadLimits& limits) {
    // The error buffer has the more specific text, but it can be left empty; then the general text
    // for the code serves.
    const std::string detail = *error ? error : curl_easy_strerror(code);
    switch (code) {
        case CURLE_HTTP_RETURNED_ERROR: {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            return StatusText(status);
        }
        case CURLE_FILESIZE_EXCEEDED:
            return "is larger than " + Size(limits.maxBytes) + ", the most a TLE file may hold";
        case CURLE_WRITE_ERROR:
            // Collect's refusal reaches here as a write error. Without overLimit the cause is
            // another one, and the general message at the end is used.
            if (body.overLimit)
                return "is larger than " + Size(limits.maxBytes) + ", the most a TLE file may hold";
            break;
        case CURLE_PARTIAL_FILE: {
            // Stays negative when the server announced no length; then just the received count is
            // given. With 400 of 1000 bytes the text reads "after 400 of 1000 bytes".
            curl_off_t expected = -1;
            curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            std::string text = "the connection closed after " + std::to_string(body.text.size());
            if (expected >= 0) text += " of " + std::to_string(expected);
            return text + " bytes: the file came incomplete";
        }
        case CURLE_OPERATION_TIMEDOUT: {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            const std::string limit = std::to_string(limits.timeoutSeconds) + " s";
            // No status and no bytes mean that the server never answered; otherwise the transfer
            // had begun and was too slow.
            if (status == 0 && body.text.empty())
                return "no answer within " + limit +
                       " (--timeout): the server or the network is down or slow";
            return "the download did not end within " + limit + " (--timeout); " +
                   std::to_string(body.text.size()) + " bytes came";
        }
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "cannot find the server (no network, or a wrong name): " + detail;
        case CURLE_COULDNT_CONNECT:
            return "cannot connect (no network, or the server is down): " + detail;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "the server sends it on to an address that is not http or https: " + detail;
        case CURLE_TOO_MANY_REDIRECTS:
            return "the server sends it on more than " + std::to_string(kMostRedirects) + " times";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return "the secure connection failed: " + detail;
        default:
            break;
    }
    return "the download failed: " + detail;
}

}  // namespace

bool IsDownloadAddress(std::string_view source) {
    return StartsNoCase(source, "http://") || StartsNoCase(source, "https://");
}

Result<std::string> Download(const std::string& address, const DownloadLimits& limits) {
    // Once for the process, before the first transfer.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    // The static keeps the first outcome, so after a failed start later calls return this same
    // fault without trying again.
    if (initialised != CURLE_OK)
        return At(address, std::string("cannot download: ") + curl_easy_strerror(initialised));
    // Frees the handle on every return path below.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) return At(address, "cannot download: libcurl could not start a transfer");
    CURL* curl = handle.get();

    Body body;
    body.limit = limits.maxBytes;
    // Starts empty so that FailureText can tell whether libcurl wrote a message.
    char error[CURL_ERROR_SIZE] = "";
    const long timeout = limits.timeoutSeconds;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list, so a server cannot send the transfer on to another scheme
    // such as file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMostRedirects);
    // Without this an HTTP error page would end in CURLE_OK and be taken for the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // A timeout of 5 s also limits connecting to 5 s; one of 60 s leaves connecting at 20 s.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeout, kMostConnectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
    // Stops early when the announced length is too large; Collect covers a length that is not
    // announced and data that grows when decoded.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "kiertola-data");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) return At(address, FailureText(curl, code, body, error, limits));
    const char* contentType = nullptr;
    // The string belongs to the handle, so it is read while the handle is alive.
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
    if (IsWebPage(body.text, contentType))
        return At(
            address,
            "the server sent a web page (HTML), not a TLE file: the address may be that of a page about "
            "the file, not of the file itself");
    if (body.text.empty()) return At(address, "the server sent an empty file, not a TLE file");
    // A member of a local is not moved from implicitly; without std::move the whole text would be
    // copied.
    return std::move(body.text);
}

}  // namespace kiertola::data
