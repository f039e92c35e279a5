// Any bytes as a stream of value lines, cut into two reads where the first byte says: neither
// the splitter nor the parser may read out of bounds, and every value must land on a channel
// of the table at or after the first channel.
#include "core/LineValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class TCheckingSink : public TValueSink {
public:
    int First = 1;
    void Number(int channel, double) override { Check(channel); }
    void Text(int channel, std::string_view text) override {
        Check(channel);
        if (text.size() > TLineSplitter::MaxLineLength)
            std::abort();
    }

private:
    void Check(int channel) const {
        if (channel < First || channel > TLabelTable::LastChannel)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const TLineOptions options{1 + data[0] % 999, (data[1] & 1) != 0};
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t cut = bytes.empty() ? 0 : data[0] % bytes.size();
    TLabelTable labels;
    TLineParser parser(options, labels);
    TCheckingSink sink;
    sink.First = options.FirstChannel;
    TLineSplitter splitter;
    const auto parse = [&](std::string_view line) {
        if (line.empty() || line.size() > TLineSplitter::MaxLineLength)
            std::abort();
        const TLineResult result = parser.Parse(line, sink);
        if (result.Values < 0 || result.Dropped < 0)
            std::abort();
    };
    splitter.Feed(bytes.data(), cut, parse);
    splitter.Feed(bytes.data() + cut, bytes.size() - cut, parse);
    splitter.Finish(parse);
    // The table reads back as it was.
    TLabelTable copy;
    if (!copy.SetText(labels.Text()) || copy.Text() != labels.Text())
        std::abort();
    return 0;
}
