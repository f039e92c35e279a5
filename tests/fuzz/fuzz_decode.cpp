// Any bytes as one frame: the decoder must neither read out of bounds nor change a channel
// for a frame that does not start with '#' and end with ';'.
#include "core/Terminal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class TProbe : public TElementCore {
public:
    TProbe() {
        Valid = true;
        InputKind = ikNumericOrString;
        Composite = false;
        ChannelList.Add(1);
    }
};

class TConsole : public TConsoleSink {
public:
    bool ConsoleActive() const override { return true; }
    void ConsoleText(std::string_view text) override { Length += text.size(); }
    std::size_t Length = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TTerminal terminal;
    static TProbe probe;
    static TConsole console;
    static TPortFilter filter;
    static bool ready = false;
    if (!ready) {
        terminal.AddDependent(1, &probe);
        terminal.SetConsole(&console);
        filter.FilterActive = true;
        filter.FilterLow = 100;
        filter.FilterHigh = 200;
        ready = true;
    }
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    const double before = terminal.ChannelValue(1);
    const bool processed = terminal.DecodeLocked(frame, size % 2 ? &filter : nullptr);
    const bool framed = size >= 2 && frame.front() == '#' && frame.back() == ';';
    if (!framed && (processed || terminal.ChannelValue(1) != before))
        std::abort();
    return 0;
}
