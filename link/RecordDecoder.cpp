#include "link/RecordDecoder.h"

namespace {

constexpr unsigned char RecordStart = '>';
constexpr unsigned char RecordLetter = 'R';
constexpr unsigned char RecordEnd = ';';

} // namespace

void decodeRecords(SampleStore &store, std::string_view bytes)
{
    // Work on locals so the hot loop keeps its state in registers.
    std::int32_t state = store.RxState;
    std::int32_t count = store.SampleCount;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state) {
        case RxIdle:
            if (byte == RecordStart)
                state = RxGotMark;
            break;
        case RxGotMark:
            state = byte == RecordLetter ? RxExpectA : RxIdle;
            break;
        case RxExpectA:
            if (count < SampleStore::Capacity)
                store.SamplesA[count] = byte;
            state = RxExpectB;
            break;
        case RxExpectB:
            if (count < SampleStore::Capacity) {
                store.SamplesB[count] = byte;
                ++count;
            }
            state = RxSkipToEnd;
            break;
        default: // RxSkipToEnd
            if (byte == RecordEnd)
                state = RxIdle;
            break;
        }
    }
    store.RxState = state;
    store.SampleCount = count;
}

void resetReceiver(SampleStore &store)
{
    store.RxState = RxIdle;
    store.SampleCount = 0;
}
