#pragma once

#include "link/SampleStore.h"

#include <string_view>

// Measurement records: '>' 'R' a b [anything but ';'...] ';', samples raw and unescaped.
// Feeds bytes of any split through the receiver's state machine into the store.
// A pair that arrives while the store is full is framed as usual but neither stored nor counted.
void decodeRecords(SampleStore &store, std::string_view bytes);

// Back to waiting for '>' with no pairs counted; the old samples stay until overwritten.
void resetReceiver(SampleStore &store);
