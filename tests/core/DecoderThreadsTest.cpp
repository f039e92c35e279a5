/*
 * Lets four threads decode 5000 numbers each into one terminal while a fifth keeps calling
 * RefreshTick, then compares values and counts. Each reader has a channel of its own, where a lost
 * or doubled frame shows in the count, and all share channel 7.
 */
#include "CoreDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Several reader threads decode at once while the GUI thread repaints: every command must be
// applied exactly once and nothing may race.
TEST(DecoderThreads, ConcurrentDecodesAreSerialisedAndHandedOver) {
    TTerminal terminal;
    constexpr int Readers = 4;
    constexpr int FramesPerReader = 5000;
    std::vector<std::unique_ptr<TEchoElement>> elements;
    for (int r = 0; r < Readers; ++r) {
        elements.push_back(std::make_unique<TEchoElement>(terminal, 100 + r));
        terminal.AddDependent(100 + r, elements.back().get());
        terminal.AddDependent(7, elements.back().get()); // a channel shared by all readers
        terminal.DisplayList.Add(elements.back().get());
    }

    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < Readers; ++r) {
        readers.emplace_back([&terminal, r] {
            // Starts at 1, so the last value sent equals the number of frames.
            for (int i = 1; i <= FramesPerReader; ++i) {
                const std::string own =
                    "#" + std::to_string(100 + r) + "F" + std::to_string(i) + ";";
                terminal.DecodeLocked(own, nullptr);
                terminal.DecodeLocked("#7STick;", nullptr);
            }
        });
    }
    std::thread gui([&] {
        while (!done.load())
            terminal.RefreshTick();
    });
    for (auto& t : readers)
        t.join();
    // Set only once all readers have finished, so refreshing overlaps the whole of the decoding.
    done = true;
    // Joined before the checks, which read the elements without a lock.
    gui.join();

    for (int r = 0; r < Readers; ++r) {
        EXPECT_DOUBLE_EQ(terminal.ChannelValue(100 + r), FramesPerReader);
        // The text frames on channel 7 add nothing here, as numeric elements do not react to text.
        EXPECT_EQ(elements[static_cast<std::size_t>(r)]->Recalculations, FramesPerReader);
    }
    EXPECT_EQ(terminal.ChannelText(7), "Tick");
}

} // namespace
