/*
 * Turns the instruments' input texts into evaluable formulas and ties each instrument to the
 * channels it reads or writes. A rebuild empties the terminal's registrations, compiles element by
 * element through lexer and parser, then refills the display list, all under one hold of the
 * decoder lock. Evaluation later runs the stored reverse Polish list through a shared interpreter.
 * The marking functions switch the compile-state display on and off and share a flag that pairs
 * the two.
 */
#include "instruments/base/CompilePass.h"

#include "core/Terminal.h"
#include "formula/Interpreter.h"
#include "formula/Lexer.h"
#include "formula/Parser.h"
#include "instruments/base/QDElement.h"

#include <limits>
#include <memory>

namespace {

bool GCompileStateMarked = false;

// A single reference to a single channel.
bool IsOneChannel(const TQDElement& element) {
    // "#5" passes; "#5*2" fails because it has three tokens, although it names one channel.
    return element.TokenList.size() == 1 && element.ChannelList.Count() == 1;
}

} // namespace

TInterpreter* ElementInterpreter() {
    // Follows the program's channel table; it changes only at start-up (and between tests).
    static std::unique_ptr<TInterpreter> interpreter;
    static TTerminal* boundTo = nullptr;
    TTerminal* terminal = ChannelCore();
    if (terminal == nullptr)
        return nullptr;
    // A change of terminal destroys the old interpreter, so callers should fetch the pointer anew
    // rather than keep it.
    if (terminal != boundTo) {
        interpreter = std::make_unique<TInterpreter>(*terminal);
        boundTo = terminal;
    }
    return interpreter.get();
}

// Without a channel table the result is NaN, so callers must be ready for a value that compares
// unequal even to itself.
double EvaluateElement(const TQDElement& element) {
    TInterpreter* interpreter = ElementInterpreter();
    return interpreter ? interpreter->Evaluate(element.UpnList)
                       : std::numeric_limits<double>::quiet_NaN();
}

// Adds registrations but removes none. Compiling an element again on its own therefore leaves its
// earlier entries to the terminal's lists; RebuildDependencies clears them first.
void CompileElement(TTerminal& terminal, TQDElement& element) {
    element.OutChannel = 0;
    element.UpnList.clear(); // never refers to the tokens about to be freed
    TLexer::ClearTokens(element.TokenList);
    element.ChannelList.Clear();

    TLexer lexer;
    element.Valid = lexer.Tokenise(element.Source, element.TokenList, element.ChannelList);
    element.SourceEmpty = lexer.LexEmpty;

    switch (element.InputKind) {
    case ikNumeric:
    case ikNumericOrString:
        if (element.Valid) {
            TParser parser;
            element.Valid = parser.Parse(element.TokenList, element.UpnList);
        }
        if (element.Valid) {
            // Registration waits for a successful parse, so a formula that fails is not attached
            // to its channels.
            for (int channel : element.ChannelList)
                terminal.AddDependent(channel, &element);
            // "#5" alone is not composite, while "#5*2" is.
            if (element.InputKind == ikNumericOrString)
                element.Composite = !IsOneChannel(element);
        }
        break;
    case ikString:
        element.Valid = element.Valid && IsOneChannel(element);
        if (element.Valid)
            terminal.AddDependent(element.ChannelList[0], &element);
        break;
    case ikOutput:
        element.Valid = element.Valid && IsOneChannel(element);
        if (element.Valid) {
            element.OutChannel = element.ChannelList[0];
            terminal.AddOutputUser(element.OutChannel, &element);
        }
        // An output's channel is a target, not an input; it lives on in OutChannel, so the list of
        // channels read is emptied even on success.
        element.ChannelList.Clear();
        break;
    default:
        element.Valid = false;
        break;
    }
    if (!element.Valid)
        element.UpnList.clear();
}

void RebuildDependencies(TTerminal& terminal, const std::vector<TElementHost*>& sheets) {
    TDecoderGuard lock(terminal.DecoderMutex());
    terminal.ClearDependents();
    terminal.ClearOutputUsers();
    for (TElementHost* sheet : sheets)
        for (TQDElement* element : sheet->Elements)
            CompileElement(terminal, *element);
    // Refilled in sheet order and, within a sheet, in element order.
    terminal.DisplayList.Clear();
    for (TElementHost* sheet : sheets)
        for (TQDElement* element : sheet->Elements)
            if (element->InDisplayList)
                terminal.DisplayList.Add(element);
}

bool CompileStateMarked() {
    return GCompileStateMarked;
}

void MarkAllCompileStates(const std::vector<TElementHost*>& sheets,
                          const TCompileStateConditions& conditions) {
    // Returning here leaves marks that are already shown untouched.
    if (!conditions.CheckBoxChecked || conditions.Connected || conditions.EditModeActive)
        return;
    // Set before the elements are called, so CompileStateMarked() already returns true inside
    // MarkCompileState().
    GCompileStateMarked = true;
    for (TElementHost* sheet : sheets)
        for (TQDElement* element : sheet->Elements)
            element->MarkCompileState();
    // Elements otherwise visible just for editing are shown too, so their state can be seen;
    // sub-elements are left out.
    for (TElementHost* sheet : sheets)
        for (TQDElement* element : sheet->Elements)
            if (!element->SubElement && element->EditOnly)
                element->show();
}

void UnmarkAllCompileStates(const std::vector<TElementHost*>& sheets) {
    if (!GCompileStateMarked)
        return;
    GCompileStateMarked = false;
    for (TElementHost* sheet : sheets)
        for (TQDElement* element : sheet->Elements)
            element->UnmarkCompileState();
    for (TElementHost* sheet : sheets)
        for (TQDElement* element : sheet->Elements)
            if (!element->SubElement && element->EditOnly)
                element->hide();
}

// An empty formula counts as usable even if it is not valid: one empty and one valid formula give
// ValidColor, one empty and one invalid give InvalidColor. With no formulas at all the result is
// EmptyColor.
TColor CompileStateColor(std::initializer_list<const TQDElement*> formulas) {
    bool allEmpty = true;
    bool allUsable = true;
    for (const TQDElement* formula : formulas) {
        allEmpty = allEmpty && formula->SourceEmpty;
        allUsable = allUsable && (formula->Valid || formula->SourceEmpty);
    }
    if (allEmpty)
        return TQDElement::EmptyColor;
    return allUsable ? TQDElement::ValidColor : TQDElement::InvalidColor;
}
