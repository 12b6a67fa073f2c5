/*
 * Feeds each libFuzzer input to the JSON pretty-printer check.
 */
#include "HouseReadersFuzz.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HouseFuzz::FormatJson(data, size);
    return 0;
}
