// torvale-core-image: the linker's HEX and map in, the raw core image and its HEX out.
#include "document/Error.h"
#include "io/FileIO.h"
#include "target/CoreImage.h"
#include "target/IntelHex.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    using namespace torvale;
    if (argc != 5) {
        std::cerr << "usage: torvale-core-image LINKED.ihx LINKED.map OUT.bin OUT.hex\n";
        return 64;
    }
    try {
        const auto text = [](const char* path) {
            const Bytes bytes = ReadWholeFile(path);
            return std::string(bytes.begin(), bytes.end());
        };
        const HexMemory code = ReadIntelHex(text(argv[1]));
        const Bytes image = AssembleCoreImage(code, ReadLinkerMap(text(argv[2])));
        const std::string hex = WriteIntelHex(image);
        WriteFileAtomically(argv[3], image);
        WriteFileAtomically(argv[4], Bytes(hex.begin(), hex.end()));
    } catch (const TorvaleError& error) {
        std::cerr << "torvale-core-image: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
