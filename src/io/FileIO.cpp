// Reading and writing whole files at the edge of the core; every write is atomic.
#include "io/FileIO.h"

#include "document/Error.h"
#include "document/MessageText.h"
#include "files/ScratchFile.h"
#include "io/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace torvale {
namespace {

QString QtPath(const std::string& path) {
    return QString::fromLocal8Bit(path);
}

} // namespace

bool FileExists(const std::string& path) {
    const QFileInfo info(QtPath(path));
    return info.exists() && info.isFile();
}

std::string NoFileReason(const std::string& path) {
    const QFileInfo info(QtPath(path));
    if (info.isDir()) return "is a directory";
    if (info.exists()) return "is not a regular file";
    return "no such file";
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

Bytes ReadWholeFile(const std::string& path) {
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw TorvaleError("cannot read '" + path + "': " + file.errorString().toStdString());
    if (file.size() > MaxFileSize)
        throw TorvaleError("cannot read '" + path +
                           "': the file is too large to be one of Torvale's");
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        throw TorvaleError("cannot read '" + path +
                           "': the file is too large to be one of Torvale's");
    if (file.error() != QFileDevice::NoError)
        throw TorvaleError("cannot read '" + path + "': " + file.errorString().toStdString());
    return Bytes(data.begin(), data.end());
}

void WriteFileAtomically(const std::string& path, const Bytes& content) {
    SaveFileAtomically(path, content.data(), content.size());
}

std::optional<RowList> ReadProgramFile(const std::string& path, ScratchFile* scratch) {
    if (!FileExists(path)) return std::nullopt;
    const Bytes content = ReadWholeFile(path);
    // A picture or a text is named for what it is not, not by a length field it never had.
    if (!content.empty() && !LooksLikeProgramFile(content))
        throw TorvaleError(Quoted(path) + " is not a Torvale program file");
    std::string text;
    RowList rows;
    try {
        text = DecodeProgramText(content);
        rows = RowsFromProgramText(text);
    } catch (const TorvaleError& error) {
        throw TorvaleError("cannot open '" + path + "': " + error.what());
    }
    // The rows come from the text in memory; a temporary folder that cannot
    // take the scratch file must not cost the user an intact program.
    if (scratch) {
        try {
            scratch->Write(text);
        } catch (const TorvaleError&) {
        }
    }
    return rows;
}

void WriteProgramFile(const std::string& path, const RowList& rows) {
    Bytes content;
    try {
        content = EncodeProgramFile(rows);
    } catch (const TorvaleError& error) {
        throw TorvaleError("cannot save '" + path + "': " + error.what());
    }
    WriteFileAtomically(path, content);
}

} // namespace torvale
