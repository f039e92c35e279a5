#include "InstrumentFixture.h"

#include "instruments/measuring/QDNumericDisp.h"

#include <atomic>
#include <thread>

namespace {

using DeleteWhileDecodingTest = InstrumentTest;

// A reader thread keeps decoding frames for the instruments' channel while the GUI thread
// creates, compiles, refreshes and deletes them.
TEST_F(DeleteWhileDecodingTest, FreedInstrumentsAreNeverReached) {
    std::atomic<bool> stop{false};
    std::atomic<int> decoded{0};
    std::thread reader([&] {
        int i = 0;
        while (!stop.load()) {
            Terminal.DecodeLocked(++i % 2 ? "#5F1,5;" : "#5SText;", nullptr);
            decoded.fetch_add(1);
        }
    });
    for (int round = 0; round < 200; ++round) {
        auto* a = new TQDNumericDisp(Sheet.get());
        a->SetSource("#5*2");
        auto* b = new TQDNumericDisp(Sheet.get());
        b->SetSource("#5");
        Compile();
        Terminal.RefreshTick();
        FreeElement(round % 2 ? a : b);
        Terminal.RefreshTick();
        FreeElement(round % 2 ? b : a);
    }
    // Make sure the reader actually overlapped the GUI work.
    const int before = decoded.load();
    while (decoded.load() < before + 100)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_TRUE(Terminal.Channel(5).Dependents.IsEmpty());
}

} // namespace
