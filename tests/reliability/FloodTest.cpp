#include "link/RecordDecoder.h"
#include "ReliabilitySupport.h"
#include "WindowFixture.h"

#include <QMouseEvent>

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The controller gone mad: random bytes as fast as the terminal takes them, for at least
// `least` and then until told to stop. Decodes what it sends into a store of its own, which
// is what the window's store must end up as when no byte is lost.
class Flood {
public:
    Flood(int master, std::chrono::seconds least)
        : m_thread([this, master, least] { run(master, least); })
    {
    }
    ~Flood() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    bool running() const { return m_running; }
    bool servedItsTime() const { return m_servedItsTime; }
    const SampleStore &sent() const { return m_sent; } // once stopped
    long long bytesSent() const { return m_bytes; }    // once stopped
    int failure() const { return m_errno; }            // once stopped

private:
    void run(int master, std::chrono::seconds least)
    {
        std::mt19937 random(20261215);
        std::string chunk(4096, '\0');
        const auto until = Clock::now() + least;
        while (!m_stop || Clock::now() < until) {
            m_servedItsTime = Clock::now() >= until;
            for (char &byte : chunk)
                byte = static_cast<char>(random());
            std::string_view left(chunk);
            while (!left.empty()) {
                const ssize_t n = ::write(master, left.data(), left.size());
                if (n > 0) {
                    decodeRecords(m_sent, left.substr(0, static_cast<std::size_t>(n)));
                    m_bytes += n;
                    left.remove_prefix(static_cast<std::size_t>(n));
                } else if (n < 0 && errno == EAGAIN) {
                    if (m_stop && Clock::now() >= until)
                        break; // nobody reads any more
                    pollfd pfd{master, POLLOUT, 0};
                    ::poll(&pfd, 1, 100);
                } else if (n < 0 && errno != EINTR) {
                    m_errno = errno;
                    m_running = false;
                    return;
                }
            }
        }
        m_running = false;
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_servedItsTime{false};
    SampleStore m_sent;
    long long m_bytes = 0;
    int m_errno = 0;
    std::thread m_thread;
};

TEST_F(OpenWindowTest, TenSecondsOfRandomBytesKeepTheWindowAnsweringAndBounded)
{
    const long residentBefore = residentBytes();

    Flood pouring(pty.master(), 10s);
    // While the bytes pour in, a timer keeps ticking and a click goes through.
    int ticksDuringFlood = 0;
    bool clickedDuringFlood = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksDuringFlood += pouring.running(); });
    QObject::connect(form->StartB, &QPushButton::clicked, &ticker, [&] { clickedDuringFlood = pouring.running(); });
    ticker.start(10);
    // Posted rather than sent: the click has to wait its turn in the flooded event loop.
    const QPointF centre = form->StartB->rect().center();
    const QPointF global = form->StartB->mapToGlobal(centre);
    QCoreApplication::postEvent(form->StartB, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(form->StartB, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    const bool answered =
        waitFor([&] { return pouring.servedItsTime() && clickedDuringFlood && ticksDuringFlood >= 50; }, 60s);
    pouring.stop();
    ticker.stop();
    ASSERT_EQ(pouring.failure(), 0) << "the flood could not be written";
    EXPECT_TRUE(answered) << "during the flood: " << ticksDuringFlood << " ticks, click "
                          << (clickedDuringFlood ? "handled" : "not handled");

    // Every byte gets decoded in the end, none twice, none lost.
    EXPECT_TRUE(waitFor([&] { return Store == pouring.sent(); }, 20s))
        << "window " << Store.SampleCount << " pairs, state " << Store.RxState << "; sent "
        << pouring.sent().SampleCount << " pairs, state " << pouring.sent().RxState;
    EXPECT_TRUE(storeWithinBounds(Store));
    EXPECT_TRUE(portOpenState());
    EXPECT_EQ(takeErrorBox(), QString());

    // The click reached the controller, whole.
    std::string start;
    for (int i = 0; i < 3; ++i)
        start += std::string("\x3E\x41\x00\x3B\x3E\x42\x00\x3B", 8);
    start += ">N;";
    EXPECT_EQ(hexBytes(pty.receive(start.size())), hexBytes(start));

    const long residentAfter = residentBytes();
    std::printf("[ figures  ] flood: %.1f MiB in %d ticks; resident %.1f MiB before, %.1f MiB after\n",
                mebibytes(pouring.bytesSent()), ticksDuringFlood, mebibytes(residentBefore), mebibytes(residentAfter));
    if (MemoryIsMeasurable) {
        EXPECT_LT(residentAfter - residentBefore, 20L * 1024 * 1024);
    }
}

} // namespace
