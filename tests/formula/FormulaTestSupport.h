#pragma once

#include "formula/FormulaTrace.h"
#include "formula/Token.h"

#include <string>
#include <string_view>
#include <vector>

// Collects the formula trace while it lives; tracing is off again afterwards.
class TTraceRecorder : public TFormulaTraceSink {
public:
    TTraceRecorder() { SetFormulaTraceSink(this); }
    TTraceRecorder(const TTraceRecorder&) = delete;
    TTraceRecorder& operator=(const TTraceRecorder&) = delete;
    ~TTraceRecorder() override { SetFormulaTraceSink(nullptr); }

    void Trace(std::string_view text) override { Texts.emplace_back(text); }
    [[nodiscard]] std::string First() const { return Texts.empty() ? std::string() : Texts[0]; }

    std::vector<std::string> Texts;
};

// Tokens with their kind visible where the plain text would hide it: "real:2.5", "str:abc",
// "fn:max"; integers, operators and channels as written ("2", "+", "#3").
inline std::string KindedText(const TTokenList& tokens) {
    std::string text;
    for (const auto& token : tokens) {
        if (!text.empty())
            text += ' ';
        switch (token->Kind) {
        case tkReal:
            text += "real:" + TokenText(*token);
            break;
        case tkString:
            text += "str:" + static_cast<const TStringToken&>(*token).StringValue;
            break;
        case tkFunction:
            text += "fn:" + TokenText(*token);
            break;
        default:
            text += TokenText(*token);
            break;
        }
    }
    return text;
}
