#pragma once

#include "link/SampleStore.h"
#include "SimulatedController.h"
#include "widgets/ErrorBox.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <unistd.h>

// Under AddressSanitizer freed memory is held in quarantine and resident memory says nothing
// about leaks; LeakSanitizer checks those builds instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool MemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool MemoryIsMeasurable = false;
#else
inline constexpr bool MemoryIsMeasurable = true;
#endif
#else
inline constexpr bool MemoryIsMeasurable = true;
#endif

// Resident memory of this process, in bytes.
inline long residentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

inline double mebibytes(long bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Every store, whatever it was fed, holds at most its capacity of pairs, one of the five
// receiver states, and bytes as samples.
inline ::testing::AssertionResult storeWithinBounds(const SampleStore &store)
{
    if (store.SampleCount < 0 || store.SampleCount > SampleStore::Capacity)
        return ::testing::AssertionFailure() << "SampleCount " << store.SampleCount;
    if (store.RxState < RxIdle || store.RxState > RxSkipToEnd)
        return ::testing::AssertionFailure() << "RxState " << store.RxState;
    for (std::size_t i = 0; i < SampleStore::Capacity; ++i) {
        if (store.SamplesA[i] < 0 || store.SamplesA[i] > 255 || store.SamplesB[i] < 0 || store.SamplesB[i] > 255)
            return ::testing::AssertionFailure()
                << "sample pair " << i << " = " << store.SamplesA[i] << ", " << store.SamplesB[i];
    }
    return ::testing::AssertionSuccess();
}

// Every message the error box shows, in order, for as long as the log lives.
struct ErrorLog {
    explicit ErrorLog(ErrorBox &errors)
    {
        QObject::connect(&errors, &ErrorBox::shown, &scope, [this](const QString &m) { messages << m; });
    }
    QObject scope;
    QStringList messages;
};
