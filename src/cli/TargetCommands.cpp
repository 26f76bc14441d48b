// torvale-cli bytecode and image: the encoded program and the firmware image built around it.
#include "cli/TargetCommands.h"

#include "cli/Cli.h"
#include "cli/CommandOutput.h"
#include "compiler/Build.h"
#include "document/MessageText.h"
#include "io/FileIO.h"
#include "target/CoreSettings.h"
#include "target/FirmwareImage.h"

#include <ostream>

namespace torvale::cli {
namespace {

// The byte code of a program, or nothing after printing why on err.
std::optional<ByteCode> Encode(const std::string& path, std::ostream& err) {
    const RowList rows = RequireProgram(path);
    BuildState build;
    if (!BuildProgram(rows, EditorFor(rows), build)) {
        for (const auto& line : build.compilerList)
            err << line << '\n';
        return std::nullopt;
    }
    Encoding encoding = EncodeInstructionList(build.InstructionList);
    for (const auto& warning : encoding.warnings)
        err << "torvale-cli: warning: " << warning << '\n';
    if (encoding.error) {
        err << "torvale-cli: " << *encoding.error << '\n';
        return std::nullopt;
    }
    return std::move(encoding.byteCode);
}

} // namespace

int ByteCodeCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto byteCode = Encode(args.positional[0], err);
    if (!byteCode) return ExitFailed;
    for (std::size_t i = 0; i < byteCode->size(); ++i)
        out << (i ? " " : "") << (*byteCode)[i];
    out << '\n';
    return ExitOk;
}

int Image(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string& corePath = args.positional[1];
    const std::string& target = args.positional[2];
    CoreSettings settings;
    settings.baud = NumberFlag(args, "--baud", settings.baud, 1, 1 << 30);
    if (const auto problem = BaudRateProblem(settings.baud)) throw UsageError(*problem);
    if (args.Has("--clock")) {
        const std::string& clock = args.flags.at("--clock");
        if (clock != "12t" && clock != "6t")
            throw UsageError("--clock takes 12t or 6t, not " + Quoted(clock));
        settings.clock = clock == "6t" ? ClockMode::SixClocks : ClockMode::TwelveClocks;
    }
    if (!FileExists(corePath))
        throw TorvaleError("cannot read the core image " + Quoted(corePath) + ": " +
                           NoFileReason(corePath));
    Bytes core = ReadWholeFile(corePath);
    if (core.empty()) throw TorvaleError("the core image " + Quoted(corePath) + " is empty");
    RequireCoreImage(core, corePath);
    CheckOutput(args, target, {{"the program", args.positional[0]}, {"the core image", corePath}});

    if (const auto warning = ShortCoreWarning(core, corePath))
        err << "torvale-cli: warning: " << *warning << '\n';
    const auto byteCode = Encode(args.positional[0], err);
    if (!byteCode) return ExitFailed;
    auto image = PlaceUserProgram(std::move(core), ProgramBytes(*byteCode));
    if (!image) {
        err << "torvale-cli: user_PRo_size_place toobig: the program takes " << byteCode->size()
            << " bytes, more than the " << UserAreaSize << " of the user area\n";
        return ExitFailed;
    }
    if (const auto warning = PutCoreSettings(*image, settings))
        err << "torvale-cli: warning: " << *warning << '\n';
    WriteOutput(target, out, *image);
    return ExitOk;
}

} // namespace torvale::cli
