// A libFuzzer target for the one reader this binary was built for.
#include "fuzz/readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto reader =
        static_cast<fuzz::Reader>(fuzz::readerNames().indexOf(QStringLiteral(VARNOCK_FUZZ_READER)));
    fuzz::read(reader, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
