/*
 * Cuts a formula text into tokens in one pass from left to right. At each position the first
 * character selects a number, a channel or a quoted string; anything else is matched against the
 * operator table and then the function table. Positions are 1-based throughout, with 0 meaning
 * "not found" in the search helpers, so the character at pos is text[pos - 1]. The first error
 * ends the pass with a trace text, leaving the tokens and channels gathered so far with the
 * caller.
 */
#include "Lexer.h"

#include "FormulaTables.h"
#include "FormulaTrace.h"

#include "core/TextScan.h"
#include "core/ValueText.h"

#include <string>

namespace {

constexpr std::string_view Digits = "1234567890";
constexpr std::string_view NumberChars = "1234567890.,";
constexpr std::string_view Quotes = "'\"";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The error text with the text before and from the error position, built only when tracing.
void TraceError(std::string_view error, std::string_view text, int position) {
    FormulaTraceWith([&] {
        return std::string(error) + CopyRange(text, 1, position - 1) + " >>> " +
               CopyFrom(text, position);
    });
}

// End of a run of characters from `set` that starts at `start`: the last position in it.
int RunEnd(std::string_view text, std::string_view set, int start) {
    // In "12+3" from position 1, the first character outside the set is at 3, so the run ends at
    // 2. Without such a character it reaches the end of the text.
    const int next = FirstNotOf(text, set, start);
    return next == 0 ? static_cast<int>(text.size()) : next - 1;
}

} // namespace

bool TLexer::Tokenise(std::string_view source, TTokenList& tokens, TIntList& channels) {
    // Reset first, so each early return below reports failure without setting anything.
    LexOk = false;
    LexEmpty = false;
    source = FirstCharacters(source, static_cast<std::size_t>(MaxSourceLength));
    // Drops trailing spaces and control characters. The unsigned cast keeps bytes from 128 up from
    // comparing as negative and being trimmed away.
    while (!source.empty() && static_cast<unsigned char>(source.back()) < 33)
        source.remove_suffix(1);
    if (source.empty()) {
        LexEmpty = true;
        return false;
    }

    const std::string_view text = source;
    const int length = static_cast<int>(text.size());
    int pos = 1;
    while (true) {
        pos = SkipBlanks(text, pos);
        if (pos > length) {
            LexOk = true;
            return true;
        }
        const char c = text[static_cast<std::size_t>(pos - 1)];

        if (IsDigit(c)) {
            // Both separators belong to the number, so min(1,5) has the single argument 1.5;
            // arguments are separated by ";". A sign is never part of the run: "-5" becomes an
            // operator and an integer.
            const int last = RunEnd(text, NumberChars, pos);
            const std::string_view run = text.substr(static_cast<std::size_t>(pos - 1),
                                                     static_cast<std::size_t>(last - pos + 1));
            bool ok = false;
            if (run.find_first_of(".,") == std::string_view::npos) {
                const std::int32_t value = TextToIntChecked(run, ok);
                if (ok)
                    tokens.push_back(std::make_unique<TIntToken>(value));
            } else {
                // The first separator is the decimal point; a second one fails the conversion.
                const double value = TextToFloatAny(run, ok);
                if (ok)
                    tokens.push_back(std::make_unique<TRealToken>(value));
            }
            if (!ok) {
                TraceError("Lexer: Invalid number, ", text, pos);
                return false;
            }
            pos = last + 1;
            continue;
        }

        if (c == '#') {
            // text[pos] is the character after "#". The end test has to come first, since at the
            // last position that index lies past the text.
            if (pos == length || !IsDigit(text[static_cast<std::size_t>(pos)])) {
                TraceError("Lexer: Unclassifiable statement, Incomplete Source identifier, ", text,
                           pos);
                return false;
            }
            // For "#12+" at position 1 the digits end at 3, and substr(1, 2) yields "12" without
            // the "#".
            const int last = RunEnd(text, Digits, pos + 1);
            bool ok = false;
            const int channel = TextToChannel(
                text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(last - pos)),
                ok);
            if (!ok || channel > 999) {
                TraceError("Lexer: Highest allowed Channel number #999", text, pos);
                return false;
            }
            tokens.push_back(std::make_unique<TChannelToken>(channel));
            // Recorded as soon as the token exists, so channels read before a later error are
            // still reported.
            channels.Add(channel);
            pos = last + 1;
            continue;
        }

        if (c == '\'' || c == '"') {
            std::string value;
            int from = pos + 1; // first character not yet taken into the value
            while (true) {
                // Take 'a/'b' at position 1: the quote at 4 follows a "/", so "a" and the quote
                // are taken and from becomes 5. The quote at 6 then ends the string with the value
                // a'b, and pos moves to 7.
                const int close = FirstOf(text, Quotes, from);
                if (close == 0) {
                    TraceError("Lexer: Character string started but not ended, ", text, pos);
                    return false;
                }
                if (close > pos + 1 && text[static_cast<std::size_t>(close - 2)] == '/') {
                    // "/" escapes the delimiter: drop the "/", keep the delimiter, go on.
                    value += CopyRange(text, from, close - 2);
                    value += text[static_cast<std::size_t>(close - 1)];
                    from = close + 1;
                    continue;
                }
                value += CopyRange(text, from, close - 1);
                pos = close + 1;
                break;
            }
            tokens.push_back(std::make_unique<TStringToken>(std::move(value)));
            continue;
        }

        bool matched = false;
        // The first match wins, which is why "<=" is found as one token and not as "<" and "=".
        for (const TOperatorEntry& entry : OperatorTable()) {
            if (MatchAt(text, entry.Name, pos)) {
                tokens.push_back(std::make_unique<TOperatorToken>(entry.Index, entry.Routine));
                pos += static_cast<int>(entry.Name.size());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        for (const TFunctionEntry& entry : FunctionTable()) {
            // Function names match in any case, and what follows the name is not examined: "sinus"
            // gives "sin" and then fails at "us".
            if (MatchAtNoCase(text, entry.Name, pos)) {
                tokens.push_back(std::make_unique<TFunctionToken>(entry.Index, entry.Routine));
                pos += static_cast<int>(entry.Name.size());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;

        TraceError("Lexer: Unclassifiable statement, ", text, pos);
        return false;
    }
}

void TLexer::ClearTokens(TTokenList& tokens) {
    // Popping from the back fixes the order of destruction, which clear() would not promise.
    while (!tokens.empty())
        tokens.pop_back();
}
