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
} // namespace

bool isWebAddress(const std::string& url) {
    std::size_t start = 0;
    if (startsWithNoCase(url, "https://"))
        start = 8;
    else if (startsWithNoCase(url, "http://"))
        start = 7;
    else
        return false;
    // No blanks or control characters anywhere: the address is handed to the system as one argument.
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        // Bracketed IPv6 literal, optionally followed by :port.
        auto close = host.find(']');
        if (close == std::string::npos || close < 3) return false;
        std::string rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':' || rest.size() == 1) return false;
            for (std::size_t i = 1; i < rest.size(); ++i)
                if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        }
        for (std::size_t i = 1; i < close; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
                return false;
        return true;
    }
    if (auto colon = host.find(':'); colon != std::string::npos) {
        std::string port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (port.empty()) return false;
        for (char ch : port)
            if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char ch : host)
        if (!hostChar(ch)) return false;
    return true;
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
