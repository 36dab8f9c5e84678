#pragma once

#include "PseudoTerminal.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A controller the test plays itself on a pseudo-terminal, on a thread of its own: it counts the
// triggers ('>' 'M' ';') among the bytes it receives and answers each with `answer`, which
// writes what the test wants through the terminal (whole records, records split across writes,
// nothing at all). The program under test opens `path()`.
class ScriptedController {
public:
    // `trigger` counts from 1.
    using Answer = std::function<void(PseudoTerminal &terminal, int trigger)>;

    explicit ScriptedController(Answer answer)
        : m_answer(std::move(answer))
        , m_thread([this](std::stop_token stop) { serve(stop); })
    {
    }

    const std::string &path() const { return m_terminal.path(); }
    int triggers() const { return m_triggers; }
    std::string received() const
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

    // `count` records of a ramp, '>' 'R' a b ';' each: a = i, b = 200 - i.
    static std::string records(int count)
    {
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += std::string{'>', 'R', static_cast<char>(i), static_cast<char>(200 - i), ';'};
        return bytes;
    }

private:
    void serve(const std::stop_token &stop)
    {
        std::string pending;
        while (!stop.stop_requested()) {
            const std::string got = m_terminal.receive(64, std::chrono::milliseconds(20));
            if (got.empty())
                continue;
            {
                const std::lock_guard lock(m_mutex);
                m_received += got;
            }
            pending += got;
            for (std::size_t at; (at = pending.find(">M;")) != std::string::npos;) {
                pending.erase(0, at + 3);
                m_answer(m_terminal, ++m_triggers);
            }
            // A trigger split across reads keeps its start.
            if (pending.size() > 2)
                pending.erase(0, pending.size() - 2);
        }
    }

    PseudoTerminal m_terminal;
    Answer m_answer;
    std::atomic<int> m_triggers = 0;
    mutable std::mutex m_mutex;
    std::string m_received;
    std::jthread m_thread; // last: stops and joins before the rest goes
};
