// stcgal's command line and where it is looked for.
#include "target/StcgalCommand.h"

namespace torvale {

std::optional<StcgalProtocol> ParseStcgalProtocol(std::string_view name) {
    if (name == "stc89") return StcgalProtocol::Stc89;
    if (name == "stc89a") return StcgalProtocol::Stc89a;
    if (name == "auto") return StcgalProtocol::Auto;
    return std::nullopt;
}

const char* StcgalProtocolName(StcgalProtocol protocol) {
    switch (protocol) {
    case StcgalProtocol::Stc89:
        return "stc89";
    case StcgalProtocol::Stc89a:
        return "stc89a";
    case StcgalProtocol::Auto:
        break;
    }
    return "auto";
}

std::string PortDevicePath(const std::string& port) {
    if (port.find('/') != std::string::npos) return port;
    return "/dev/" + port;
}

std::vector<std::string> StcgalArguments(const FlashRequest& request) {
    std::vector<std::string> args = {"-P", StcgalProtocolName(request.protocol),
                                     "-p", PortDevicePath(request.port),
                                     "-b", std::to_string(request.uploadBaud)};
    if (request.sixClock) {
        // A 6-clock image runs its tick and baud rate from the chip's 6T mode,
        // which is a flash option set while programming.
        args.push_back("-o");
        args.push_back("cpu_6t_enabled=true");
    }
    args.push_back(request.imageFile);
    return args;
}

std::vector<std::string> StcgalCandidates(const std::string& explicitPath,
                                          const std::string& pathVariable,
                                          const std::string& home) {
    if (!explicitPath.empty()) return {explicitPath};
    std::vector<std::string> candidates;
    std::size_t start = 0;
    while (start <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', start);
        if (end == std::string::npos) end = pathVariable.size();
        const std::string folder = pathVariable.substr(start, end - start);
        // An empty entry means the current folder to a shell; a tool that
        // writes to the chip is never taken from wherever the user happens to be.
        if (!folder.empty() && folder.front() == '/') candidates.push_back(folder + "/stcgal");
        start = end + 1;
    }
    if (!home.empty()) candidates.push_back(home + "/.local/bin/stcgal");
    return candidates;
}

} // namespace torvale
