#pragma once

#include "instruments/base/KindOf.h"

#include <atomic>
#include <cstdint>

class QLabel;

// Forwards every result of its input formula, and every text that reaches its input, at once
// to the channel its output formula names. Hidden in run mode unless told otherwise.
class TQDInOut : public TKindOf<TQDInOut> {
    Q_OBJECT

public:
    static constexpr TColor PanelColor = clSilver;

    explicit TQDInOut(TElementHost* host);

    // Reader threads: the command is handed to the sender there (queued to its port).
    void SetValue(double value) override;
    void SetStringValue(const std::string& value) override;
    // A reset shows the initial value; it is no received value, so nothing is sent.
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;
    void MarkCompileState() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] std::string GetOutSource() const;
    void SetOutSource(const std::string& value);
    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetHideInRun() const { return EditOnly; }
    void SetHideInRun(bool value) { EditOnly = value; }

    // Forwarded texts that could not go into a command (a control character, or too long).
    [[nodiscard]] std::uint64_t RefusedForwards() const {
        return Refused.load(std::memory_order_relaxed);
    }

    [[nodiscard]] TQDElement& Output() const { return *OutElement; }
    [[nodiscard]] const QLabel* NameLabelWidget() const { return NameLabel; }
    [[nodiscard]] const QLabel* InLabelWidget() const { return InLabel; }
    [[nodiscard]] const QLabel* OutLabelWidget() const { return OutLabel; }
    [[nodiscard]] const QLabel* IconWidget() const { return Icon; }

private:
    void Forward(char type, const std::string& valueText);

    QLabel* NameLabel;
    QLabel* InLabel;
    QLabel* OutLabel;
    bool ShowDenom = true;
    TQDElement* OutElement;
    QLabel* Icon;
    // Counted on the reader threads, where no widget may show it.
    std::atomic<std::uint64_t> Refused{0};
};
