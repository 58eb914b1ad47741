// The headless platform and the web-address check shared by every front end.
#include "engine/Platform.h"

#include "engine/Log.h"

#include <cctype>

namespace engine {

namespace {
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool hostChar(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || ch == '-' || ch == '.' || ch == '_';
}

// Printable for a log line: control characters become '?'.
std::string printable(const std::string& s) {
    std::string out = s.substr(0, 200);
    for (char& ch : out)
        if (std::iscntrl(static_cast<unsigned char>(ch))) ch = '?';
    return out;
}

bool allDigits(const std::string& s) {
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// Where the host part starts after an http:// or https:// scheme (any case); 0 for any other address.
std::size_t afterScheme(const std::string& url) {
    if (startsWithNoCase(url, "https://")) return 8;
    if (startsWithNoCase(url, "http://")) return 7;
    return 0;
}

// True when the address holds a blank or a control character anywhere.
bool hasBlankOrControl(const std::string& url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return true;
    }
    return false;
}

// A bracketed IPv6 literal, optionally followed by :port ("[::1]:8080").
bool isBracketedHost(const std::string& host) {
    const auto close = host.find(']');
    if (close == std::string::npos || close < 3) return false;
    const std::string rest = host.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || rest.size() == 1 || !allDigits(rest.substr(1))))
        return false;
    for (std::size_t i = 1; i < close; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
            return false;
    return true;
}

// A host name or IPv4 address, optionally followed by :port with at least one digit.
bool isNamedHost(std::string host) {
    if (auto colon = host.find(':'); colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (port.empty() || !allDigits(port)) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char ch : host)
        if (!hostChar(ch)) return false;
    return true;
}
} // namespace

bool isWebAddress(const std::string& url) {
    const std::size_t start = afterScheme(url);
    if (start == 0) return false;
    // No blanks or control characters anywhere: the address is handed to the system as one argument.
    if (hasBlankOrControl(url)) return false;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Whatever comes before an '@' is user information, not the host.
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    if (!host.empty() && host.front() == '[') return isBracketedHost(host);
    return isNamedHost(host);
}

bool NullPlatform::openWebAddress(const std::string& url) {
    if (!isWebAddress(url)) {
        log("platform", "refused to open '" + printable(url) + "': not an http or https address");
        return false;
    }
    opened_.push_back(url);
    return true;
}

} // namespace engine
