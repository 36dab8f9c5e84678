#include "link/Measurement.h"

#include <algorithm>

Measurement::Measurement(const SampleStore &store, std::optional<Trigger> trigger, std::string source)
    : m_trigger(trigger)
    , m_source(std::move(source))
{
    // A count outside the store's range is only possible in a store set by hand.
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(store.SampleCount, 0, SampleStore::Capacity));
    m_a.assign(store.SamplesA.begin(), store.SamplesA.begin() + static_cast<std::ptrdiff_t>(count));
    m_b.assign(store.SamplesB.begin(), store.SamplesB.begin() + static_cast<std::ptrdiff_t>(count));
}

Measurement::Curves Measurement::drawn() const
{
    const std::size_t count = std::min<std::size_t>(m_a.size(), SampleStore::PairsShown);
    return {std::span(m_a).first(count), std::span(m_b).first(count)};
}
